#pragma once

void registerModuleClasses();
void unregisterModuleClasses();
