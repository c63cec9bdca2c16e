// The system's own console texts that many cases expect, in the harness notation (see sj()).
#pragma once

// The closing message of a run that read every definition file.
inline constexpr char kFinished[] = " <<< MOK.EXE を終了しました．>>>{ESC}[K{BEL}{LF}";
// The abort prompt after an error message on the console.
inline constexpr char kAbortPrompt[] = "{CR}<<< 中止[A] / 続行[C] >>>{LF}{BEL}";
// The usage of `mok` without arguments, /? or /H.
inline constexpr char kUsage[] =
    "{LF}<<<<< 使い方 (MOK.EXE) >>>>>{LF}{LF}"
    "MOK [/オプション] 印刷(定義)ﾌｧｲﾙ名 [印刷(定義)ﾌｧｲﾙ名...]{LF}"
    "    :ラベル名     ラベル名から読み込み．{LF}"
    "    /L行番号      指定行番号から読み込み．{LF}"
    "    /P[PortName]  印刷出力ポートの指定(PRN, CON, file)．{LF}"
    "    /E[PortName]  エラー出力ポートの指定(PRN, CON, file)．{LF}"
    "    /M            メッセージの停止(Msg)．{LF}";
// The first progress message of a run of A.DEF.
inline constexpr char kReading[] = "reading(A.DEF)...{ESC}[K{CR}";
// The rule of 79 dashes that the listing draws between its parts.
inline constexpr char kSeparator[] =
    "-------------------------------------------------------------------------------{LF}";
// The prompt after the listing, before printing starts.
inline constexpr char kStartPrompt[] = " [RETERN]キーで、印刷開始(else Quit){CR}";
// The end of a label line on the printer with the default printer codes.
inline constexpr char kLineEnd[] = "{ESC}T16{ESC}T16{ESC}T20{ESC}T20{CRLF}";
// The listing of the default page format (the page keys, without the file line).
inline constexpr char kDefaultPage[] =
    "{TAB}１行= 20 ドット{TAB}{TAB}{TAB}文字間= 0 ドット{LF}"
    "{TAB}頭送り= 0 行{TAB}{TAB}{TAB}左空き= 0 文字{LF}"
    "{TAB}横枚数= 4 枚{TAB}{TAB}{TAB}縦枚数= 6 枚{LF}"
    "{TAB}ラベル横幅= 33 文字{TAB}{TAB}ラベル行数= 8 行{LF}"
    "{TAB}ラベル右= 2 文字{TAB}{TAB}ラベル下= 3 行{LF}"
    "{TAB}ページ送り= 1 (0/1){TAB}{TAB}括弧カット= 1 (0/1){LF}"
    "{TAB}ＴＡＢ= 8 文字{TAB}{TAB}{TAB}ヘッダ= NON{LF}"
    "{TAB}ポート= PRN{TAB}{TAB}{TAB}エラーポート= CON{LF}";
// The listing of a layout that was never set.
inline constexpr char kNoLabel[] = "{TAB}ラベル未設定(既定値){LF}";
