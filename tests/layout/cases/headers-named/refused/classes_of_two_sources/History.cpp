/*
 * Defines HistoryPage's constructor, which hands the parent to QWidget, and an empty Search.
 */
#include "Pages.h"

HistoryPage::HistoryPage(QWidget *parent) : QWidget(parent) {}

void HistoryPage::Search() {}
