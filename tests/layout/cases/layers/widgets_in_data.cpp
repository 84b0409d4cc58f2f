// A library of the fleet's data that links Qt Widgets: a data library shows nothing and asks
// nothing, so it finds no header of them, whatever else its floor gives it.
