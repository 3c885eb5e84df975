// The information windows of single items (a fish, a clutch, a plant, an accessory, a type) and
// of the fish list: one window per item, or one per type form, opened or brought forward.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>

class QWidget;

namespace ui {

class LoadedForm;

// List kinds ShowItemInfo knows besides the lists' own: the list of fish or eggs.
constexpr int kItemKindFishList = 90;

// The form that shows an item of `kind` ("frmFishPersonalInfo" for a fish); empty for a kind
// that has none.
QString ItemFormName(int kind);

// Makes a new window of one form class for the item whose ID is `id`, owned by `owner`. Each
// information form registers its maker under its name when the program starts.
using ItemFormMaker = std::function<LoadedForm*(QWidget* owner, const QString& id)>;
void RegisterItemForm(const QString& name, ItemFormMaker maker);
void UnregisterItemForm(const QString& name);
// Whether a window of the form `name` can be made, and a new one (its Tag the ID, not yet shown);
// nullptr when none can be made or its item is not there.
bool CanMakeForm(const QString& name);
LoadedForm* MakeNamedForm(const QString& name, QWidget* owner, const QString& id);
// Whether a window for items of `kind` can be made.
bool CanShowItemInfo(int kind);
// A new window of the form for `kind` (its Tag the ID), not yet shown; nullptr when none can be
// made.
LoadedForm* MakeItemForm(int kind, QWidget* owner, const QString& id);

// Makes the form registered as `name` (its Tag `message`, the form's child message) and shows it
// modally over `owner` through ShowChildForm, then lets it go: false when no such form is
// registered.
bool ShowNamedFormModal(const QString& name, QWidget* owner, const QString& message);

// The description window of the item whose ID is `id`, modal over `owner`, with the description
// sound.
void ShowDescription(QWidget* owner, const QString& id);
// The window of the type named `type_name` of the type list `type_kind`, with the description
// sound; nothing when the aquarium has no type of that name.
void ShowTypeInfo(QWidget* owner, int32_t type_kind, const QString& type_name);

// Brings forward the window that shows the item (for the type forms, the one window of that
// form, refilled for this item), or opens one through ShowChildForm.
void ShowItemInfo(QWidget* owner, bool modal, const QString& id, int kind);

}  // namespace ui
