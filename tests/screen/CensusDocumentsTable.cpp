#include "Census.h"

// Filled by the documents, planning and working-time census.
std::vector<CensusEntry> DocumentsPlanningAndWorkTimeCensus()
{
    return {};
}
