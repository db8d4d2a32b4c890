#include "ApplicationHolders.h"

#include "app/HolderRegistry.h"
#include "utilities/ThemeBloc.h"
#include "views/zaehler/bloc/SavedPostsCubit.h"

void registerApplicationHolders(HolderRegistry& holders)
{
    holders.add<ThemeBloc>();
    holders.add<SavedPostsCubit>();
}
