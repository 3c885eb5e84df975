<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="ja_JP">
<context>
    <name>ui::CareDialog</name>
    <message>
        <source>概説</source>
        <translation>Description</translation>
    </message>
    <message numerus="yes">
        <source>日</source>
        <comment>age unit</comment>
        <translation>
            <numerusform>day</numerusform>
            <numerusform>days</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>個</source>
        <comment>egg count unit</comment>
        <translation>
            <numerusform>egg</numerusform>
            <numerusform>eggs</numerusform>
        </translation>
    </message>
    <message>
        <source>数字を入力して下さい。</source>
        <translation>Please enter a number.</translation>
    </message>
</context>
<context>
    <name>ui::ImportItemDialog</name>
    <message>
        <source>取り込み</source>
        <translation>Import</translation>
    </message>
</context>
<context>
    <name>ui::ItemListForm</name>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>ui::Program</name>
    <message>
        <source>LUMARINDはすでに起動しています。</source>
        <translation>LUMARIND is already running.</translation>
    </message>
    <message>
        <source>このジャーナルファイルは魚の個体情報を記録する為のものです。
削除や移動をしないで下さい。</source>
        <translation>This is the fish and egg record file: it keeps the records of your fish.
Do not delete or move it.</translation>
    </message>
    <message>
        <source>「LUMARIND.DLL」か、またはその類のコンポーネントがみつかりません。
セットアッププログラムを再実行してください。</source>
        <translation>The engine (Lumarind.so) or one of its parts was not found.
Run the set-up program again.</translation>
    </message>
    <message>
        <source>はじめての起動のため、設定を作成しました。</source>
        <translation>This is your first start: your settings have been made.</translation>
    </message>
</context>
<context>
    <name>ui::StockItems</name>
    <message>
        <source>消去できませんでした。もう一度お試し下さい。</source>
        <translation>The item could not be removed. Please try again.</translation>
    </message>
</context>
<context>
    <name>ui::frmAccInfo</name>
    <message>
        <source>アクセサリー情報</source>
        <translation>Accessory Information</translation>
    </message>
    <message>
        <source>名前：</source>
        <translation>Name:</translation>
    </message>
    <message>
        <source>概説</source>
        <translation>Description</translation>
    </message>
</context>
<context>
    <name>ui::frmAccList</name>
    <message>
        <source>アクセサリーリスト</source>
        <translation>Accessory List</translation>
    </message>
</context>
<context>
    <name>ui::frmChangeWater</name>
    <message>
        <source>pH</source>
        <translation>pH</translation>
    </message>
    <message>
        <source>GH</source>
        <translation>GH</translation>
    </message>
    <message>
        <source>酸素</source>
        <translation>Oxygen</translation>
    </message>
    <message>
        <source>二酸化炭素</source>
        <translation>Carbon dioxide</translation>
    </message>
    <message>
        <source>硝酸</source>
        <translation>Nitric acid</translation>
    </message>
    <message>
        <source>アンモニア</source>
        <translation>Ammonia</translation>
    </message>
    <message>
        <source>塩素</source>
        <translation>Chlorine</translation>
    </message>
    <message>
        <source>マグネシウム</source>
        <translation>Magnesium</translation>
    </message>
    <message>
        <source>カルシウム</source>
        <translation>Calcium</translation>
    </message>
    <message>
        <source>タンパク質</source>
        <translation>Protein</translation>
    </message>
    <message>
        <source>炭水化物</source>
        <translation>Carbohydrate</translation>
    </message>
    <message>
        <source>脂肪</source>
        <translation>Fat</translation>
    </message>
    <message>
        <source>ビタミン</source>
        <translation>Vitamins</translation>
    </message>
    <message>
        <source>水換え設定</source>
        <translation>Water Change</translation>
    </message>
    <message>
        <source>現在</source>
        <translation>Now</translation>
    </message>
    <message>
        <source>追加</source>
        <translation>New water</translation>
    </message>
    <message>
        <source>結果</source>
        <translation>Result</translation>
    </message>
    <message>
        <source>水量(Liter)</source>
        <translation>Volume (litres)</translation>
    </message>
    <message>
        <source>水温(ﾟC/ﾟF)</source>
        <translation>Temperature (°C/°F)</translation>
    </message>
    <message>
        <source>薬品</source>
        <translation>Medicine</translation>
    </message>
    <message>
        <source>薬品投入</source>
        <translation>Dose a medicine</translation>
    </message>
    <message>
        <source>概説</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>水交換</source>
        <translation>Change the water</translation>
    </message>
    <message>
        <source>キャンセル</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>新しい水の量は %1 ～ %2 リットルの範囲で入力して下さい</source>
        <translation>Please enter an amount of new water from %1 to %2 litres.</translation>
    </message>
    <message>
        <source>新しい水の水温は %1 ～ %2 ℃の範囲で入力して下さい</source>
        <translation>Please enter a new water temperature from %1 to %2 °C.</translation>
    </message>
</context>
<context>
    <name>ui::frmDrugSetup</name>
    <message>
        <source>薬品設定</source>
        <translation>Medicine</translation>
    </message>
    <message>
        <source>残  量：</source>
        <translation>In stock:</translation>
    </message>
    <message>
        <source>投入量：</source>
        <translation>Dose:</translation>
    </message>
    <message>
        <source>概説</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>消去</source>
        <translation>Remove</translation>
    </message>
    <message>
        <source>取り込み</source>
        <translation>Import</translation>
    </message>
    <message>
        <source>投入</source>
        <translation>Dose</translation>
    </message>
    <message>
        <source>薬品投入</source>
        <translation>Dose the medicine</translation>
    </message>
    <message>
        <source>閉じる</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>数字を入力して下さい。</source>
        <translation>Please enter a number.</translation>
    </message>
</context>
<context>
    <name>ui::frmEggParentInfo</name>
    <message>
        <source>両親の情報</source>
        <translation>Parents</translation>
    </message>
    <message>
        <source>母親の名前 ：</source>
        <translation>Mother:</translation>
    </message>
    <message>
        <source>出生地：</source>
        <translation>Born in:</translation>
    </message>
    <message>
        <source>出生日：</source>
        <translation>Born:</translation>
    </message>
    <message>
        <source>父親の名前 ：</source>
        <translation>Father:</translation>
    </message>
</context>
<context>
    <name>ui::frmEggPersonalInfo</name>
    <message>
        <source>魚卵個体情報</source>
        <translation>Egg Information</translation>
    </message>
    <message>
        <source>名  前：</source>
        <translation>Name:</translation>
    </message>
    <message>
        <source>種  類：</source>
        <translation>Species:</translation>
    </message>
    <message>
        <source>個体数：</source>
        <translation>Eggs:</translation>
    </message>
    <message>
        <source>産卵日：</source>
        <translation>Laid:</translation>
    </message>
    <message>
        <source>出生地：</source>
        <translation>Laid in:</translation>
    </message>
    <message>
        <source>年  齢：</source>
        <translation>Age:</translation>
    </message>
    <message>
        <source>種類</source>
        <translation>Species</translation>
    </message>
    <message>
        <source>メモ</source>
        <translation>Memo</translation>
    </message>
    <message>
        <source>両親</source>
        <translation>Parents</translation>
    </message>
    <message>
        <source>キャンセル</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>種類情報</source>
        <translation>Species information</translation>
    </message>
    <message>
        <source>両親の情報</source>
        <translation>Parents</translation>
    </message>
    <message>
        <source>1 個</source>
        <translation>1 egg</translation>
    </message>
    <message>
        <source>%1 個 </source>
        <translation>%1 eggs</translation>
    </message>
    <message>
        <source>1 日</source>
        <translation>1 day</translation>
    </message>
    <message>
        <source>%1 日 </source>
        <translation>%1 days</translation>
    </message>
</context>
<context>
    <name>ui::frmExportFish</name>
    <message>
        <source>魚ファイル (*.fsh);;All files (*)</source>
        <translation>Fish files (*.fsh);;All files (*)</translation>
    </message>
    <message>
        <source>魚卵の書き出し</source>
        <translation>Export Eggs</translation>
    </message>
    <message>
        <source>魚の書き出し</source>
        <translation>Export Fish</translation>
    </message>
    <message>
        <source>種  類：</source>
        <translation>Species:</translation>
    </message>
    <message>
        <source>年  齢：</source>
        <translation>Age:</translation>
    </message>
    <message>
        <source>個体数：</source>
        <translation>Eggs:</translation>
    </message>
    <message>
        <source>性  別：</source>
        <translation>Sex:</translation>
    </message>
    <message>
        <source>書き出し</source>
        <translation>Export</translation>
    </message>
</context>
<context>
    <name>ui::frmFamilyTree</name>
    <message>
        <source>ファミリーツリー</source>
        <translation>Family Tree</translation>
    </message>
</context>
<context>
    <name>ui::frmFilterSetup</name>
    <message>
        <source>フィルター設定</source>
        <translation>Filter</translation>
    </message>
    <message>
        <source>汚染度：</source>
        <translation>Dirt:</translation>
    </message>
    <message>
        <source>洗浄</source>
        <translation>Clean</translation>
    </message>
    <message>
        <source>5％洗浄</source>
        <translation>Clean off 5%</translation>
    </message>
</context>
<context>
    <name>ui::frmFishName</name>
    <message>
        <source>魚の命名</source>
        <translation>Name the Newborn</translation>
    </message>
    <message>
        <source>種  類：</source>
        <translation>Species:</translation>
    </message>
    <message>
        <source>性  別：</source>
        <translation>Sex:</translation>
    </message>
    <message>
        <source>母親の名前 ：</source>
        <translation>Mother:</translation>
    </message>
    <message>
        <source>父親の名前 ：</source>
        <translation>Father:</translation>
    </message>
    <message>
        <source>卵 の 名前：</source>
        <translation>Clutch:</translation>
    </message>
    <message>
        <source>新しい名前：</source>
        <translation>New name:</translation>
    </message>
    <message>
        <source>キャンセル</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>ui::frmFishPersonalInfo</name>
    <message>
        <source>魚個体情報</source>
        <translation>Fish Information</translation>
    </message>
    <message>
        <source>名  前：</source>
        <translation>Name:</translation>
    </message>
    <message>
        <source>種  類：</source>
        <translation>Species:</translation>
    </message>
    <message>
        <source>性  別：</source>
        <translation>Sex:</translation>
    </message>
    <message>
        <source>年  齢：</source>
        <translation>Age:</translation>
    </message>
    <message>
        <source>出生日：</source>
        <translation>Born:</translation>
    </message>
    <message>
        <source>出生地：</source>
        <translation>Born in:</translation>
    </message>
    <message>
        <source>健康度：</source>
        <translation>Health:</translation>
    </message>
    <message>
        <source>満腹度：</source>
        <translation>Fullness:</translation>
    </message>
    <message>
        <source>元気度：</source>
        <translation>Vigour:</translation>
    </message>
    <message>
        <source>勇敢度：</source>
        <translation>Courage:</translation>
    </message>
    <message>
        <source>パワー：</source>
        <translation>Power:</translation>
    </message>
    <message>
        <source>病&#x3000;名</source>
        <translation>Sickness</translation>
    </message>
    <message>
        <source>病気度</source>
        <translation>Severity</translation>
    </message>
    <message>
        <source>死亡日</source>
        <translation>Died</translation>
    </message>
    <message>
        <source>死&#x3000;因</source>
        <translation>Cause</translation>
    </message>
    <message>
        <source>抱卵日</source>
        <translation>Gravid</translation>
    </message>
    <message>
        <source>種類</source>
        <translation>Species</translation>
    </message>
    <message>
        <source>メモ</source>
        <translation>Memo</translation>
    </message>
    <message>
        <source>家系</source>
        <translation>Family</translation>
    </message>
    <message>
        <source>キャンセル</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>種類の情報</source>
        <translation>Species information</translation>
    </message>
    <message>
        <source>ファミリーツリー</source>
        <translation>Family tree</translation>
    </message>
    <message>
        <source>1 日</source>
        <translation>1 day</translation>
    </message>
    <message>
        <source>%1 日 </source>
        <translation>%1 days</translation>
    </message>
</context>
<context>
    <name>ui::frmFishPersonalList</name>
    <message>
        <source>魚個体リスト</source>
        <translation>Fish List</translation>
    </message>
    <message>
        <source>魚リスト</source>
        <translation>Fish List</translation>
    </message>
    <message>
        <source>魚卵リスト</source>
        <translation>Egg List</translation>
    </message>
</context>
<context>
    <name>ui::frmFishPersonalNote</name>
    <message>
        <source>メモ</source>
        <translation>Memo</translation>
    </message>
    <message>
        <source>キャンセル</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>ui::frmFishType</name>
    <message>
        <source>魚種類の情報</source>
        <translation>Fish Species</translation>
    </message>
    <message>
        <source>名前：</source>
        <translation>Name:</translation>
    </message>
    <message>
        <source>学名：</source>
        <translation>Latin name:</translation>
    </message>
    <message>
        <source>ジャンル：</source>
        <translation>Group:</translation>
    </message>
    <message>
        <source>生息地域：</source>
        <translation>Habitat:</translation>
    </message>
    <message>
        <source>概説</source>
        <translation>Description</translation>
    </message>
</context>
<context>
    <name>ui::frmFoodSetup</name>
    <message numerus="yes">
        <source>%n 杯</source>
        <comment>spoonfuls of food</comment>
        <translation>
            <numerusform>%n spoonful</numerusform>
            <numerusform>%n spoonfuls</numerusform>
        </translation>
    </message>
    <message>
        <source>餌の設定</source>
        <translation>Food</translation>
    </message>
    <message>
        <source>種類：</source>
        <translation>Type:</translation>
    </message>
    <message>
        <source>残量：</source>
        <translation>In stock:</translation>
    </message>
    <message>
        <source>投入する量：</source>
        <translation>Amount to add:</translation>
    </message>
    <message>
        <source>杯</source>
        <translation>spoonfuls</translation>
    </message>
    <message>
        <source>合計投入量</source>
        <translation>Total to add</translation>
    </message>
    <message>
        <source>投入</source>
        <translation>Feed</translation>
    </message>
    <message>
        <source>餌の投入</source>
        <translation>Add the food to the tank</translation>
    </message>
    <message>
        <source>タイマー</source>
        <translation>Timer</translation>
    </message>
    <message>
        <source>タイマーの設定</source>
        <translation>Automatic feeder</translation>
    </message>
    <message>
        <source>概説</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>消去</source>
        <translation>Remove</translation>
    </message>
    <message>
        <source>取り込み</source>
        <translation>Import</translation>
    </message>
</context>
<context>
    <name>ui::frmFoodTimer</name>
    <message>
        <source>タイマーの設定</source>
        <translation>Automatic Feeder</translation>
    </message>
    <message>
        <source>次回作動時間</source>
        <translation>Next feeding in</translation>
    </message>
    <message>
        <source>時間</source>
        <translation>hours</translation>
    </message>
    <message>
        <source>分後</source>
        <translation>minutes</translation>
    </message>
    <message>
        <source>作動間隔</source>
        <translation>Feed every</translation>
    </message>
    <message>
        <source>次回作動時刻</source>
        <translation>Next feeding at</translation>
    </message>
    <message>
        <source>キャンセル</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>ui::frmGenericInfo</name>
    <message>
        <source>餌の設定</source>
        <translation>Food</translation>
    </message>
    <message>
        <source>タイマーの設定</source>
        <translation>Automatic Feeder</translation>
    </message>
    <message>
        <source>薬品</source>
        <translation>Medicine</translation>
    </message>
    <message>
        <source>ヒーター設定</source>
        <translation>Heater</translation>
    </message>
    <message>
        <source>フィルター設定</source>
        <translation>Filter</translation>
    </message>
    <message>
        <source>ライトタイマー</source>
        <translation>Light Timer</translation>
    </message>
    <message>
        <source>水換え設定</source>
        <translation>Water Change</translation>
    </message>
</context>
<context>
    <name>ui::frmHeaterSetup</name>
    <message>
        <source>ヒーター設定</source>
        <translation>Heater</translation>
    </message>
    <message>
        <source>設定温度</source>
        <translation>Set temperature</translation>
    </message>
    <message>
        <source>ﾟC</source>
        <translation>°C</translation>
    </message>
    <message>
        <source>ﾟF</source>
        <translation>°F</translation>
    </message>
    <message>
        <source>現在の水温</source>
        <translation>Water temperature now</translation>
    </message>
    <message>
        <source>キャンセル</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>%1 ｰC / %2 ｰF</source>
        <translation>%1 °C / %2 °F</translation>
    </message>
    <message>
        <source>設定温度は 16.0 から 36.0 ﾟC の間で入力して下さい</source>
        <translation>Please enter a set temperature from 16.0 to 36.0 °C.</translation>
    </message>
</context>
<context>
    <name>ui::frmImportFilesDialog</name>
    <message>
        <source>魚/魚卵</source>
        <translation>Fish/eggs</translation>
    </message>
    <message>
        <source>水草</source>
        <translation>Plants</translation>
    </message>
    <message>
        <source>アクセサリー</source>
        <translation>Accessories</translation>
    </message>
    <message>
        <source>背景</source>
        <translation>Backdrops</translation>
    </message>
    <message>
        <source>底砂</source>
        <translation>Gravel</translation>
    </message>
    <message>
        <source>全種類表示</source>
        <translation>All kinds</translation>
    </message>
    <message>
        <source>ファイル取り込み</source>
        <translation>Import Items</translation>
    </message>
    <message>
        <source>アイテムを選びOKをクリックして下さい</source>
        <translation>Choose an item and click OK.</translation>
    </message>
    <message>
        <source>キャンセル</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>餌の取り込み</source>
        <translation>Import Food</translation>
    </message>
    <message>
        <source>薬品の取り込み</source>
        <translation>Import Medicine</translation>
    </message>
    <message>
        <source>餌の設定</source>
        <translation>Food</translation>
    </message>
    <message>
        <source>薬品</source>
        <translation>Medicine</translation>
    </message>
    <message>
        <source>ただいま水槽の処理中です。もう一度お試し下さい。</source>
        <translation>The tank is busy just now. Please try again.</translation>
    </message>
    <message>
        <source>そのファイルに、魚は入っていません。</source>
        <translation>That file holds no fish.</translation>
    </message>
</context>
<context>
    <name>ui::frmImportFish</name>
    <message>
        <source>魚の取り込み</source>
        <translation>Import Fish</translation>
    </message>
    <message>
        <source>ﾌｧｲﾙ名：</source>
        <translation>File:</translation>
    </message>
    <message>
        <source>種  類：</source>
        <translation>Species:</translation>
    </message>
    <message>
        <source>年  齢：</source>
        <translation>Age:</translation>
    </message>
    <message>
        <source>性  別：</source>
        <translation>Sex:</translation>
    </message>
    <message>
        <source>個体数：</source>
        <translation>Eggs:</translation>
    </message>
</context>
<context>
    <name>ui::frmImportPlants</name>
    <message>
        <source>水草の取り込み</source>
        <translation>Import Plants</translation>
    </message>
    <message>
        <source>ﾌｧｲﾙ名：</source>
        <translation>File:</translation>
    </message>
    <message>
        <source>種  類：</source>
        <translation>Type:</translation>
    </message>
    <message>
        <source>サイズ：</source>
        <translation>Size:</translation>
    </message>
    <message>
        <source>%1 cm(h) x %2 cm(w) </source>
        <translation>%1 cm (h) x %2 cm (w)</translation>
    </message>
</context>
<context>
    <name>ui::frmLightSetup</name>
    <message>
        <source>照明設定</source>
        <translation>Light</translation>
    </message>
    <message>
        <source>スイッチ</source>
        <translation>Switch</translation>
    </message>
    <message>
        <source>タイマー</source>
        <translation>Timer</translation>
    </message>
    <message>
        <source>ライトタイマー</source>
        <translation>Light timer</translation>
    </message>
    <message>
        <source>点灯</source>
        <translation>Lit</translation>
    </message>
    <message>
        <source>消灯</source>
        <translation>Dark</translation>
    </message>
</context>
<context>
    <name>ui::frmLightTimer</name>
    <message>
        <source>ライトタイマー</source>
        <translation>Light Timer</translation>
    </message>
    <message>
        <source>ON作動時間</source>
        <translation>On for</translation>
    </message>
    <message>
        <source>時間</source>
        <translation>hours</translation>
    </message>
    <message>
        <source>OFF作動時間</source>
        <translation>Off for</translation>
    </message>
    <message>
        <source>現在のシミュレーション速度</source>
        <translation>Simulation speed now</translation>
    </message>
    <message>
        <source>次回作動日時</source>
        <translation>Next switch</translation>
    </message>
    <message>
        <source>キャンセル</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>%1 倍</source>
        <comment>simulation speed</comment>
        <translation>%1×</translation>
    </message>
</context>
<context>
    <name>ui::frmPlantPersonal</name>
    <message>
        <source>水草個体情報</source>
        <translation>Plant Information</translation>
    </message>
    <message>
        <source>名前：</source>
        <translation>Name:</translation>
    </message>
    <message>
        <source>種類：</source>
        <translation>Type:</translation>
    </message>
    <message>
        <source>メモ</source>
        <translation>Memo</translation>
    </message>
    <message>
        <source>種類</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>種類の情報</source>
        <translation>Plant type information</translation>
    </message>
</context>
<context>
    <name>ui::frmPlantPersonalList</name>
    <message>
        <source>水草個体リスト</source>
        <translation>Plant List</translation>
    </message>
</context>
<context>
    <name>ui::frmPlantType</name>
    <message>
        <source>水草種類の情報</source>
        <translation>Plant Types</translation>
    </message>
    <message>
        <source>種類：</source>
        <translation>Type:</translation>
    </message>
    <message>
        <source>学名：</source>
        <translation>Latin name:</translation>
    </message>
    <message>
        <source>概説</source>
        <translation>Description</translation>
    </message>
</context>
<context>
    <name>ui::frmTankInfo</name>
    <message>
        <source>水槽情報</source>
        <translation>Tank Information</translation>
    </message>
    <message>
        <source>名  前：</source>
        <translation>Name:</translation>
    </message>
    <message>
        <source>作成日：</source>
        <translation>Created:</translation>
    </message>
    <message>
        <source>サイズ：</source>
        <translation>Size:</translation>
    </message>
    <message>
        <source>シミュレーション速度設定</source>
        <translation>Simulation Speed</translation>
    </message>
    <message>
        <source>現在速度</source>
        <translation>Current speed</translation>
    </message>
    <message>
        <source>倍</source>
        <translation>times</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>%1 cm(h) x %2 cm(w)</source>
        <translation>%1 cm (h) x %2 cm (w)</translation>
    </message>
    <message>
        <source>%1 pixels(h) x %2 pixels(w)</source>
        <translation>%1 x %2 pixels (h x w)</translation>
    </message>
    <message>
        <source>シミュレーション速度は 0.0 から 100.0 の間で入力して下さい</source>
        <translation>Please enter a simulation speed from 0.0 to 100.0.</translation>
    </message>
</context>
<context>
    <name>ui::frmTankLayout</name>
    <message>
        <source>水槽レイアウト</source>
        <translation>Tank Layout</translation>
    </message>
    <message>
        <source>キャンセル</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>ごみ箱</source>
        <translation>Bin</translation>
    </message>
</context>
<context>
    <name>ui::frmVirusInfo</name>
    <message>
        <source>病原体の情報</source>
        <translation>Pathogen Information</translation>
    </message>
    <message>
        <source>病原体名：</source>
        <translation>Pathogen:</translation>
    </message>
    <message>
        <source>学名：</source>
        <translation>Latin name:</translation>
    </message>
    <message>
        <source>概説</source>
        <translation>Description</translation>
    </message>
</context>
<context>
    <name>ui::frmWaterInfo</name>
    <message>
        <source>Temp (ﾟC)</source>
        <translation>Temp (°C)</translation>
    </message>
    <message>
        <source>ﾟC</source>
        <translation>°C</translation>
    </message>
    <message>
        <source>水質情報</source>
        <translation>Water Quality</translation>
    </message>
    <message>
        <source>水量</source>
        <translation>Volume</translation>
    </message>
    <message>
        <source> litres</source>
        <translation> litres</translation>
    </message>
    <message>
        <source>ﾟF</source>
        <translation>°F</translation>
    </message>
</context>
</TS>
