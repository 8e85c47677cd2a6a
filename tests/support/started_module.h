#pragma once

class KvRxModule;

// The module that is linked into this program. The first call starts it up; it is unloaded when the program ends.
KvRxModule& startedModule();
