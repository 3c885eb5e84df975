// Makes the information windows of single items known to ShowItemInfo.
#pragma once

namespace ui {

void RegisterInformationForms();

}  // namespace ui
