<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="ja_JP">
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
</TS>
