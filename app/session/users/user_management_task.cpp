#include "session/users/user_management_task.h"
