#include "frmprop.h"
