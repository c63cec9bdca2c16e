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
