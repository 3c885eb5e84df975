// The engine library's exports bound by name, as every caller outside the library binds them:
// the program, the host tool and the tests load Lumarind.so and call it through this one table.
#pragma once

#include <optional>
#include <string>

#include "engine/lumarind_api.h"
#include "platform/module.h"

namespace lumarind_api {

// The exports a host program calls.
struct EngineApi {
    Register_Fn* Register = nullptr;
    UnRegister_Fn* UnRegister = nullptr;
    Open_Fn* Open = nullptr;
    New_Fn* New = nullptr;
    Close_Fn* Close = nullptr;
    ShowNormalTank_Fn* ShowNormalTank = nullptr;
    Command_Fn* FullScreen = nullptr;
    Sound_Fn* Sound = nullptr;
    Command_Fn* ShowNames = nullptr;
    Care_Fn* AddFood = nullptr;
    List_Fn* List = nullptr;
    ListCount_Fn* ListCount = nullptr;
    Lock_Fn* LMGetSignalObject = nullptr;
    Lock_Fn* LMReleaseSignalObject = nullptr;
    ChangeWater_Fn* ChangeWater = nullptr;
    RemoveItem_Fn* RemoveItem = nullptr;
    ListPicture_Fn* ListPicture = nullptr;
    CleanFilter_Fn* CleanFilter = nullptr;
    Export_Fn* Export = nullptr;
    OpenImport_Fn* OpenImport = nullptr;
    VersionCheck_Fn* VersionCheck = nullptr;
    Import_Fn* Import = nullptr;
    CloseImport_Fn* CloseImport = nullptr;
    Command_Fn* TestMenu = nullptr;
    TankLayout_Fn* TankLayout = nullptr;
    FamilyTree_Fn* FamilyTree = nullptr;
    // Takes no aquarium handle.
    Calculate_Next_Feeding_Time_Fn* Calculate_Next_Feeding_Time = nullptr;
};

// Binds every export of the loaded `engine`: nothing, with the missing export named in `error`,
// when one is not there.
inline std::optional<EngineApi> bind_engine_api(plat::Module& engine, std::string& error) {
    EngineApi api;
    bool bound = true;
    const auto bind = [&]<class F>(F*& target, const char* name) {
        if (!bound) return;
        target = engine.function<F>(name);
        if (target == nullptr) {
            error = std::string("missing export ") + name + ": " + engine.error();
            bound = false;
        }
    };
    bind(api.Register, "Register");
    bind(api.UnRegister, "UnRegister");
    bind(api.Open, "Open");
    bind(api.New, "New");
    bind(api.Close, "Close");
    bind(api.ShowNormalTank, "ShowNormalTank");
    bind(api.FullScreen, "FullScreen");
    bind(api.Sound, "Sound");
    bind(api.ShowNames, "ShowNames");
    bind(api.AddFood, "AddFood");
    bind(api.List, "List");
    bind(api.ListCount, "ListCount");
    bind(api.LMGetSignalObject, "LMGetSignalObject");
    bind(api.LMReleaseSignalObject, "LMReleaseSignalObject");
    bind(api.ChangeWater, "ChangeWater");
    bind(api.RemoveItem, "RemoveItem");
    bind(api.ListPicture, "ListPicture");
    bind(api.CleanFilter, "CleanFilter");
    bind(api.Export, "Export");
    bind(api.OpenImport, "OpenImport");
    bind(api.VersionCheck, "VersionCheck");
    bind(api.Import, "Import");
    bind(api.CloseImport, "CloseImport");
    bind(api.TestMenu, "TestMenu");
    bind(api.TankLayout, "TankLayout");
    bind(api.FamilyTree, "FamilyTree");
    bind(api.Calculate_Next_Feeding_Time, "Calculate_Next_Feeding_Time");
    if (!bound) return std::nullopt;
    return api;
}

}  // namespace lumarind_api
