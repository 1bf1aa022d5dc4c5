<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN" sourcelanguage="zh_CN">
<context>
    <name>Money</name>
    <message>
        <source>游戏设置</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>分辨率</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> X</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>阴影0-5</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>鼠标1-10</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>热键1-10</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>音乐大小</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>音效大小</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>FX大小</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>本程序会直接保存，请注意备份！</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>分辨率 宽</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>分辨率 高</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>缩略地图</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>音效开关</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>画面抖动</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>音乐开关</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>FX开关</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HW CURSOR(不建议开启)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>VBlank   (不建议开启)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>打开cfg文件</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>保存</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>QAbstractFileIconProvider</name>
    <message>
        <source>Unknown</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>texts</name>
    <message>
        <source>Kelmora</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>注意~此功能将改变游戏设置数据~请注意备份~</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>程序已经运行！</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>凸 -_- 凸</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>选择要打开的cfg文件！</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cfg文件(*.cfg)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>文件长度太小！</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>无法读取该文件！</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>程序终止</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>输入的数值超出范围，文件未保存！</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>数值错误</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>程序出错啦！请与吧主联系。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>未知错误！</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>本程序会直接保存，请注意备份！</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>保存完毕！</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>开启此设置容易造成游戏卡顿或者白屏，建议关闭</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>注意</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>文件字节值 %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>主文件夹</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>文件夹</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>驱动器</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>快捷方式</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>未知</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
