// What the updater says to the user (UTF-8; the status texts cross the exports in code page 932).
#pragma once

namespace updater {

constexpr const char* kCaption = "LM Updater";
constexpr const char* kStatusCurrent = "アップデートの必要なし";
constexpr const char* kStatusNeedsUpdate = "アップデートの必要あり";
constexpr const char* kInsertCdText = "LUMARIND1.5のCDを入れてください";
constexpr const char* kWrongCdText = "これは正しいCDではありません";
constexpr const char* kInsertCdCaption = "Please insert CD then click OK";
constexpr const char* kRezNotOpenedText =
    "「Updater.rez」ファイルを開けませんでした。アプリケーションを終了します。";
constexpr const char* kWriteProtectedText =
    "このファイルは書き込み禁止に設定されています。ファイルを更新できませんでした。";
constexpr const char* kNotResourceFileText =
    "ﾘｿｰｽﾌｧｲﾙが開けません。そのﾌｧｲﾙはﾘｿｰｽとして認識できませんでした。";
constexpr const char* kConversionFailedText = "コンバートできませんでした。";
constexpr const char* kConversionDoneText = "アップデートが終了しました";

}  // namespace updater
