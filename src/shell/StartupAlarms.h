#pragma once

// Collects the maintenance alarms due today and shows them before the main window.
void RunStartupAlarms();
