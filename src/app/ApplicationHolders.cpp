#include "ApplicationHolders.h"

#include "app/HolderRegistry.h"
#include "utilities/ThemeBloc.h"

void registerApplicationHolders(HolderRegistry& holders)
{
    holders.add<ThemeBloc>();
}
