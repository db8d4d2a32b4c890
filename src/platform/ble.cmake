# Bluetooth LE central: the QtBluetooth implementation of the core's radio interface.
# GLOBAL: the library is defined in the parent directory, which must see the target too.
find_package(Qt6 REQUIRED COMPONENTS Bluetooth GLOBAL)
target_link_libraries(zelvora_app PUBLIC Qt6::Bluetooth)

target_sources(zelvora_app PRIVATE
    QtBleCentral.cpp QtBleCentral.h
    QtBleConnection.cpp QtBleConnection.h)
