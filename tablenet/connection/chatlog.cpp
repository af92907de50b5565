#include "chatlog.h"
