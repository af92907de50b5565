#include "startmenu.h"
