/*
 * Defines ProductPage::Refresh from Pages.h with an empty body.
 */
#include "Pages.h"

void ProductPage::Refresh() {}
