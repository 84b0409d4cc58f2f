#include "dispatch/FmCarRun.h"

QPointer<TFmCarRun> FmCarRun;

TFmCarRun::TFmCarRun(QWidget *parent) : QWidget(parent) {}

TFmCarRun::~TFmCarRun() = default;

void TFmCarRun::ReloadDayList() {}
