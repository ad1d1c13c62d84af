#pragma once

// Makes the framework's components and data assets creatable by name from content.
void RegisterFrameworkCoreTypes();
