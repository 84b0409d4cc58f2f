// A library that the table of floors does not know, as a new folder's library is until it
// is given its floor.
