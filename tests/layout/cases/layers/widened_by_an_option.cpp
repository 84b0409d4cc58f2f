// A window library whose compile options give it the whole source tree for its include
// path (-I src): it finds the statement key's folder through it, which no floor of a
// window gives.
