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
    <name>ui::Cp932TextLimit</name>
    <message>
        <source>「%1」は使えない文字です。</source>
        <translation>&quot;%1&quot; is a character that cannot be used.</translation>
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
        <source>キャンセル</source>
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
    <name>ui::ReplaceTank</name>
    <message>
        <source>「%1」は既にあります。新しい水槽で置き換えると、その中身はすべて失われ、元に戻せません。
置き換えますか？</source>
        <translation>&quot;%1&quot; already exists. Replacing it with a new aquarium loses everything it holds, for good.
Replace it?</translation>
    </message>
    <message>
        <source>「%1」には魚 %2 匹と卵 %3 組がいます。新しい水槽で置き換えると、このファイルとその魚と卵はすべて失われ、元に戻せません。
置き換えますか？</source>
        <translation>&quot;%1&quot; holds fish: %2, clutches of eggs: %3. Replacing it with a new aquarium loses this file with its fish and eggs, for good.
Replace it?</translation>
    </message>
    <message>
        <source>水槽名をつけてください</source>
        <translation>Name the Aquarium</translation>
    </message>
</context>
<context>
    <name>ui::SaveFileName</name>
    <message>
        <source>水槽ファイル (*.lmn);;All Files (*)</source>
        <translation>Aquarium files (*.lmn);;All Files (*)</translation>
    </message>
    <message>
        <source>このパスは正しくありません</source>
        <translation>This path is not valid.</translation>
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
    <name>ui::frmError</name>
    <message>
        <source>キャンセル</source>
        <translation>Cancel</translation>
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
    <message>
        <source>マイアイテム</source>
        <translation>My items</translation>
    </message>
    <message>
        <source>ホーム</source>
        <translation>Home</translation>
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
    <name>ui::frmListDebug</name>
    <message>
        <source>アクセサリー</source>
        <translation>Accessories</translation>
    </message>
    <message>
        <source>餌の設定</source>
        <translation>Food</translation>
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
        <source>照明設定</source>
        <translation>Light</translation>
    </message>
    <message>
        <source>底砂</source>
        <translation>Gravel</translation>
    </message>
    <message>
        <source>背景</source>
        <translation>Backdrop</translation>
    </message>
    <message>
        <source>メモ</source>
        <translation>Memo</translation>
    </message>
    <message>
        <source>種      類：</source>
        <translation>Species</translation>
    </message>
    <message>
        <source>シミュレーション速度設定</source>
        <translation>Simulation Speed</translation>
    </message>
</context>
<context>
    <name>ui::frmListDetail</name>
    <message>
        <source>キャンセル</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>ui::frmMain</name>
    <message>
        <source>ジャーナルファイル (*.ljn);;All Files (*)</source>
        <translation>Fish record files (*.ljn);;All Files (*)</translation>
    </message>
    <message>
        <source>ファイル(&amp;F)</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>新規水槽(&amp;N)...</source>
        <translation>&amp;New Aquarium...</translation>
    </message>
    <message>
        <source>水槽を開く(&amp;O)...</source>
        <translation>&amp;Open Aquarium...</translation>
    </message>
    <message>
        <source>ファイル取り込み(&amp;I)</source>
        <translation>&amp;Import Items...</translation>
    </message>
    <message>
        <source>ファイル書き出し(&amp;E)...</source>
        <translation>&amp;Export</translation>
    </message>
    <message>
        <source>魚(&amp;F)...</source>
        <translation>&amp;Fish...</translation>
    </message>
    <message>
        <source>魚卵(&amp;E)...</source>
        <translation>&amp;Eggs...</translation>
    </message>
    <message>
        <source>終了(&amp;X)</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>編集(&amp;E)</source>
        <translation>&amp;Edit</translation>
    </message>
    <message>
        <source>レイアウト(&amp;L)...</source>
        <translation>&amp;Layout...</translation>
    </message>
    <message>
        <source>水槽情報(&amp;A)...</source>
        <translation>&amp;Tank Information...</translation>
    </message>
    <message>
        <source>情報(&amp;L)</source>
        <translation>&amp;Information</translation>
    </message>
    <message>
        <source>魚(&amp;F)</source>
        <translation>&amp;Fish</translation>
    </message>
    <message>
        <source>種類の情報(&amp;T)...</source>
        <translation>&amp;Species...</translation>
    </message>
    <message>
        <source>個体の情報(&amp;P)...</source>
        <translation>&amp;Individuals...</translation>
    </message>
    <message>
        <source>魚卵の情報(&amp;E)...</source>
        <translation>&amp;Eggs...</translation>
    </message>
    <message>
        <source>水草(&amp;P)</source>
        <translation>&amp;Plants</translation>
    </message>
    <message>
        <source>アクセサリー(&amp;A)...</source>
        <translation>&amp;Accessories...</translation>
    </message>
    <message>
        <source>水(&amp;W)...</source>
        <translation>&amp;Water...</translation>
    </message>
    <message>
        <source>病原体(&amp;D)...</source>
        <translation>Pat&amp;hogens...</translation>
    </message>
    <message>
        <source>世話(&amp;A)</source>
        <translation>&amp;Care</translation>
    </message>
    <message>
        <source>餌(&amp;F)...</source>
        <translation>&amp;Food...</translation>
    </message>
    <message>
        <source>薬品(&amp;M)...</source>
        <translation>&amp;Medicine...</translation>
    </message>
    <message>
        <source>水換え(&amp;C)...</source>
        <translation>Water &amp;Change...</translation>
    </message>
    <message>
        <source>ヒーター(&amp;H)...</source>
        <translation>&amp;Heater...</translation>
    </message>
    <message>
        <source>フィルター(&amp;I)...</source>
        <translation>F&amp;ilter...</translation>
    </message>
    <message>
        <source>照明(&amp;L)...</source>
        <translation>&amp;Light...</translation>
    </message>
    <message>
        <source>オプション(&amp;O)</source>
        <translation>&amp;Options</translation>
    </message>
    <message>
        <source>フルスクリーン(&amp;D)</source>
        <translation>&amp;Full Screen</translation>
    </message>
    <message>
        <source>メニューバー(&amp;M)</source>
        <translation>&amp;Menu Bar</translation>
    </message>
    <message>
        <source>名前(&amp;N)</source>
        <translation>&amp;Names</translation>
    </message>
    <message>
        <source>サウンド(&amp;S)</source>
        <translation>&amp;Sound</translation>
    </message>
    <message>
        <source>ツールバー(&amp;T)</source>
        <translation>&amp;Toolbar</translation>
    </message>
    <message>
        <source>ヘルプ(&amp;H)</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>LUMARINDについて(&amp;A)...</source>
        <translation>&amp;About LUMARIND...</translation>
    </message>
    <message>
        <source>情報(&amp;L)</source>
        <comment>pop-up menu</comment>
        <translation>In&amp;formation</translation>
    </message>
    <message>
        <source>魚、底砂、水草、アクセサリーなどのアイテムを取り込みますか？
水草を植えるには、先に底砂を取り込んでください。</source>
        <translation>Import items such as fish, gravel, plants and accessories now?
Import gravel first: plants need it to grow in.</translation>
    </message>
    <message>
        <source>餌の投入</source>
        <translation>Feeding</translation>
    </message>
    <message>
        <source>水交換</source>
        <translation>Water Change</translation>
    </message>
</context>
<context>
    <name>ui::frmNewAquarium</name>
    <message>
        <source>名称未設定.lmn</source>
        <translation>Untitled.lmn</translation>
    </message>
    <message>
        <source>新規水槽</source>
        <translation>New Aquarium</translation>
    </message>
    <message>
        <source>現在のモニター</source>
        <translation>Current screen</translation>
    </message>
    <message>
        <source>カスタム</source>
        <translation>Custom</translation>
    </message>
    <message>
        <source>水槽サイズ</source>
        <translation>Tank size</translation>
    </message>
    <message>
        <source>縦</source>
        <translation>Height</translation>
    </message>
    <message>
        <source>横</source>
        <translation>Width</translation>
    </message>
    <message>
        <source>タンクの横幅を 250 pixel以上 2000 pixel以下に設定して下さい</source>
        <translation>Set the tank&apos;s width to between 250 and 2000 pixels.</translation>
    </message>
    <message>
        <source>タンクの縦幅を 250 pixel以上 2000 pixel以下に設定して下さい</source>
        <translation>Set the tank&apos;s height to between 250 and 2000 pixels.</translation>
    </message>
    <message>
        <source>キャンセル</source>
        <translation>Cancel</translation>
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
    <name>ui::frmSetupTank</name>
    <message>
        <source>水槽</source>
        <translation>Tank</translation>
    </message>
    <message>
        <source>アクセサリー</source>
        <translation>Accessories</translation>
    </message>
    <message>
        <source>魚の種類</source>
        <translation>Fish species</translation>
    </message>
    <message>
        <source>魚卵</source>
        <translation>Eggs</translation>
    </message>
    <message>
        <source>個別の魚</source>
        <translation>Fish</translation>
    </message>
    <message>
        <source>水草の種類</source>
        <translation>Plant types</translation>
    </message>
    <message>
        <source>個別の水草</source>
        <translation>Plants</translation>
    </message>
    <message>
        <source>薬品</source>
        <translation>Medicines</translation>
    </message>
    <message>
        <source>餌の設定</source>
        <translation>Foods</translation>
    </message>
    <message>
        <source>シミュレーション</source>
        <translation>Simulation</translation>
    </message>
    <message>
        <source>アニメーション</source>
        <translation>Animation</translation>
    </message>
    <message>
        <source>水槽セットアップ</source>
        <translation>Preparing the Tank</translation>
    </message>
    <message>
        <source>ただいま水槽を準備しています。</source>
        <translation>The tank is being prepared.</translation>
    </message>
    <message>
        <source>少々お待ちください。</source>
        <translation>Please wait a moment.</translation>
    </message>
    <message>
        <source>読み込み中：</source>
        <translation>Loading:</translation>
    </message>
</context>
<context>
    <name>ui::frmStartup</name>
    <message>
        <source>Welcome to LUMARIND</source>
        <translation>Welcome to LUMARIND</translation>
    </message>
    <message>
        <source>新規水槽</source>
        <translation>New Aquarium</translation>
    </message>
    <message>
        <source>水槽を開く</source>
        <translation>Open Aquarium</translation>
    </message>
    <message>
        <source>終了</source>
        <translation>Quit</translation>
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
    <name>ui::frmTessoCredits</name>
    <message>
        <source>企画</source>
        <translation>Design</translation>
    </message>
    <message>
        <source>プログラム</source>
        <translation>Programming</translation>
    </message>
    <message>
        <source>グラフィック</source>
        <translation>Graphics</translation>
    </message>
    <message>
        <source>サウンド</source>
        <translation>Sound</translation>
    </message>
    <message>
        <source>魚類データ</source>
        <translation>Fish Data</translation>
    </message>
    <message>
        <source>テスト</source>
        <translation>Testing</translation>
    </message>
    <message>
        <source>すべてのアクアリストへ</source>
        <translation>To every aquarist</translation>
    </message>
</context>
<context>
    <name>ui::frmToolBar</name>
    <message>
        <source>ツールバー</source>
        <translation>Toolbar</translation>
    </message>
    <message>
        <source>餌</source>
        <translation>Feed</translation>
    </message>
    <message>
        <source>餌の投入</source>
        <translation>Feed the fish</translation>
    </message>
    <message>
        <source>魚</source>
        <translation>Fish</translation>
    </message>
    <message>
        <source>魚個別プルダウンリスト</source>
        <translation>List of your fish</translation>
    </message>
    <message>
        <source>音</source>
        <translation>Sound</translation>
    </message>
    <message>
        <source>サウンドON/OFF</source>
        <translation>Sound on/off</translation>
    </message>
    <message>
        <source>照明</source>
        <translation>Light</translation>
    </message>
    <message>
        <source>照明ON/OFF</source>
        <translation>Light on/off</translation>
    </message>
    <message>
        <source>全画面</source>
        <translation>Full</translation>
    </message>
    <message>
        <source>フルスクリーン</source>
        <translation>Full screen</translation>
    </message>
    <message>
        <source>メニュー</source>
        <translation>Menu</translation>
    </message>
    <message>
        <source>メニューバー消去</source>
        <translation>Hide the menu bar</translation>
    </message>
    <message>
        <source>名前</source>
        <translation>Names</translation>
    </message>
    <message>
        <source>名前表示</source>
        <translation>Show names</translation>
    </message>
    <message>
        <source>全て開く</source>
        <translation>Open All</translation>
    </message>
    <message>
        <source>全て閉じる</source>
        <translation>Close All</translation>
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
