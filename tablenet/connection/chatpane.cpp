#include "chatpane.h"
