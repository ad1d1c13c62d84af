#pragma once
// The advertisement gateway's one registration entry: its types (it has no content checks). Safe
// to call more than once.

void RegisterAds();
