<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<!-- The English of the window program. The sources are the program's own texts exactly
     as the core holds them (trailing blanks, accelerators and tabs included); a text not
     listed here is shown as it stands. -->
<TS version="2.1" language="en" sourcelanguage="ko">
<context>
    <name>setmzr</name>
    <message>
        <source>파일(&amp;F)</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>편집(&amp;E)</source>
        <translation>&amp;Edit</translation>
    </message>
    <message>
        <source>실행 취소(&amp;U)	Ctrl+Z</source>
        <translation>&amp;Undo	Ctrl+Z</translation>
    </message>
    <message>
        <source>마지막 작업을 취소합니다.</source>
        <translation>Undoes the last action.</translation>
    </message>
    <message>
        <source>다시 실행(&amp;R)	Ctrl+Y</source>
        <translation>&amp;Redo	Ctrl+Y</translation>
    </message>
    <message>
        <source>이전에 취소한 작업을 다시 실행합니다.</source>
        <translation>Redoes the previously undone action.</translation>
    </message>
    <message>
        <source>통신(&amp;C)</source>
        <translation>&amp;Communication</translation>
    </message>
    <message>
        <source>보기(&amp;V)</source>
        <translation>&amp;View</translation>
    </message>
    <message>
        <source>도움말(&amp;H)</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>언어(&amp;L)</source>
        <translation>&amp;Language</translation>
    </message>
    <message>
        <source>제어할 계전기를 선택합니다.</source>
        <translation>Selects the relay to control.</translation>
    </message>
    <message>
        <source>열기...	Ctrl+O(&amp;O)</source>
        <translation>&amp;Open...	Ctrl+O</translation>
    </message>
    <message>
        <source>기존 문서를 엽니다.</source>
        <translation>Opens an existing document.</translation>
    </message>
    <message>
        <source>열기</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>저장	Ctrl+S(&amp;S)</source>
        <translation>&amp;Save	Ctrl+S</translation>
    </message>
    <message>
        <source>활성 문서를 저장합니다.</source>
        <translation>Saves the active document.</translation>
    </message>
    <message>
        <source>저장</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>다른 이름으로 저장(&amp;A)...</source>
        <translation>Save &amp;As...</translation>
    </message>
    <message>
        <source>활성 문서를 새 이름으로 저장합니다.</source>
        <translation>Saves the active document under a new name.</translation>
    </message>
    <message>
        <source>최근에 사용한 파일</source>
        <translation>Recent File</translation>
    </message>
    <message>
        <source>현재 문서를 엽니다.</source>
        <translation>Opens this document.</translation>
    </message>
    <message>
        <source>끝내기(&amp;X)</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>문서를 저장할지를 묻고 응용 프로그램을 끝냅니다.</source>
        <translation>Quits the application; asks whether to save the document.</translation>
    </message>
    <message>
        <source>포트설정(&amp;P)</source>
        <translation>&amp;Port Settings</translation>
    </message>
    <message>
        <source>도구 모음(&amp;T)</source>
        <translation>&amp;Toolbar</translation>
    </message>
    <message>
        <source>도구 모음을 표시하거나 숨깁니다.</source>
        <translation>Shows or hides the toolbar.</translation>
    </message>
    <message>
        <source>상태 표시줄(&amp;S)</source>
        <translation>&amp;Status Bar</translation>
    </message>
    <message>
        <source>상태 표시줄을 표시하거나 숨깁니다.</source>
        <translation>Shows or hides the status bar.</translation>
    </message>
    <message>
        <source>SetMZRSeries 정보(&amp;A)...</source>
        <translation>&amp;About SetMZRSeries...</translation>
    </message>
    <message>
        <source>프로그램 정보, 버전 번호 및 저작권을 표시합니다.</source>
        <translation>Shows the program's information, version number and copyright.</translation>
    </message>
    <message>
        <source>정보</source>
        <translation>About</translation>
    </message>
    <message>
        <source>고객지원(&amp;S)</source>
        <translation>Customer &amp;Support</translation>
    </message>
    <message>
        <source>홈페이지바로가기(&amp;G)...</source>
        <translation>&amp;Go to the Home Page...</translation>
    </message>
    <message>
        <source>준비</source>
        <translation>Ready</translation>
    </message>
    <message>
        <source>제목 없음</source>
        <translation>Untitled</translation>
    </message>
    <message>
        <source>정정치를 변경하시겠습니까?</source>
        <translation>Change the relay's settings?</translation>
    </message>
    <message>
        <source>계전기의 고장 기록을 지우시겠습니까?

지운 기록은 되돌릴 수 없습니다.</source>
        <translation>Clear the relay's fault record?

A cleared record cannot be brought back.</translation>
    </message>
    <message>
        <source>TEXT문서(*.txt)</source>
        <translation>Text documents (*.txt)</translation>
    </message>
    <message>
        <source>확인</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>취소</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Set MZR Series 정보</source>
        <translation>About Set MZR Series</translation>
    </message>
    <message>
        <source>고객지원(AS)</source>
        <translation>Customer Support (A/S)</translation>
    </message>
    <!-- The program's English menu items get mnemonics of English menus, a letter of their
         own words, in place of the "(&amp;N)" after the text that suits Korean ones; no two
         items of one menu share a letter. -->
    <message>
        <source>Relay Selecting...	Ctrl+N(&amp;N)</source>
        <translation>&amp;Relay Selecting...	Ctrl+N</translation>
    </message>
    <message>
        <source>Report save...(&amp;R)</source>
        <translation>R&amp;eport Save...</translation>
    </message>
    <message>
        <source>Revert to saved file</source>
        <translation>Revert to &amp;Saved File</translation>
    </message>
    <message>
        <source>Revert to the relay's last read</source>
        <translation>Revert to the Relay's &amp;Last Read</translation>
    </message>
    <message>
        <source>Open Project...</source>
        <translation>Open Pro&amp;ject...</translation>
    </message>
    <message>
        <source>Opens a substation project as a tree beside the pages.</source>
        <translation>Opens a substation project as a tree beside the pages.</translation>
    </message>
    <message>
        <source>Compare with file...</source>
        <translation>Co&amp;mpare with File...</translation>
    </message>
    <message>
        <source>Export PDF of several files...</source>
        <translation>Export &amp;PDF of Several Files...</translation>
    </message>
    <message>
        <source>Print several files...</source>
        <translation>Pr&amp;int Several Files...</translation>
    </message>
    <message>
        <source>Connect(&amp;N)</source>
        <translation>Co&amp;nnect</translation>
    </message>
    <message>
        <source>Disconnect(&amp;D)</source>
        <translation>&amp;Disconnect</translation>
    </message>
    <message>
        <source>PC -&gt; Relay(&amp;O)</source>
        <translation>PC -&gt; &amp;Relay</translation>
    </message>
    <message>
        <source>Relay -&gt; PC(&amp;U)</source>
        <translation>Relay -&gt; P&amp;C</translation>
    </message>
    <message>
        <source>Activity log(&amp;A)</source>
        <translation>&amp;Activity log</translation>
    </message>
    <message>
        <source>Read fault</source>
        <translation>Read &amp;Fault</translation>
    </message>
    <message>
        <source>Compare with relay</source>
        <translation>Co&amp;mpare with Relay</translation>
    </message>
    <message>
        <source>Verify after download</source>
        <translation>&amp;Verify after Download</translation>
    </message>
    <message>
        <source>As-left record folder...</source>
        <translation>&amp;As-left Record Folder...</translation>
    </message>
    <message>
        <source>Communication fort set.</source>
        <translation>Sets the communication port.</translation>
    </message>
    <message>
        <source>Gruond PT Ratio</source>
        <translation>Ground PT Ratio</translation>
    </message>
</context>
</TS>
