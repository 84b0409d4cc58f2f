// A library of the dispatch windows that links the registers' windows alone: it sees neither
// its own folder nor its data library's, which its floor gives it.
