#include "shell/framework/task_enum.h"

// The enumeration lives in the header; this file gives moc its meta-object a home.
