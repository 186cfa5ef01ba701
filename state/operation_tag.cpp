/*
 * Defines the current operation tag and run counter, and resets both.
 */
#include "state/operation_tag.h"

OperationTag CurrentOperation;
unsigned OperationRuns = 0;

void ResetOperationTags() {
    CurrentOperation = {};
    OperationRuns = 0;
}
