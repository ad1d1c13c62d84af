#pragma once
// The calendar's rules: at least one day, coin days pay at least one coin, and every day's
// description grants an item the pack has.

void RegisterDailyChecks();
