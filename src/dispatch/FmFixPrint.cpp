#include "dispatch/FmFixPrint.h"

QPointer<TFmFixPrint> FmFixPrint;

TFmFixPrint::TFmFixPrint(QWidget *parent) : QWidget(parent) {}

TFmFixPrint::~TFmFixPrint() = default;

void TFmFixPrint::ReopenGrid() {}

void TFmFixPrint::RefreshCompanyList() {}
