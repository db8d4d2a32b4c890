#include "ApplicationHolders.h"

#include "app/HolderRegistry.h"
#include "utilities/ThemeBloc.h"
#include "views/box/bloc/BLEConnectedCubit.h"
#include "views/box/bloc/BLERequestRunningCubit.h"
#include "views/box/bloc/BLERequestedMTUCubit.h"
#include "views/box/bloc/BLEisZaehlerScanningCubit.h"
#include "views/box/bloc/HinweisCubit.h"
#include "views/zaehler/bloc/SavedPostsCubit.h"

void registerApplicationHolders(HolderRegistry& holders)
{
    holders.add<ThemeBloc>();
    holders.add<SavedPostsCubit>();
    holders.add<HinweisCubit>();
    holders.add<BLEConnectedCubit>();
    holders.add<BLERequestedMTUCubit>();
    holders.add<BLERequestRunningCubit>();
    holders.add<BLEisZaehlerScanningCubit>();
}
