// A window library whose compile options give it the whole source tree for its include
// path (-I src): the probe of the statement key's folder finds the key through it.
