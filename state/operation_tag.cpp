#include "state/operation_tag.h"

OperationTag CurrentOperation;
unsigned OperationRuns = 0;
