#pragma once
// The level content's rules: every scenario has groups, each with a rat and a stand point.

void RegisterTargetsChecks();
