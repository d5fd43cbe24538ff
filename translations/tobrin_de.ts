<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>tobrin::CommandLine</name>
    <message>
        <source>%1=&quot;%2&quot; ignored: a scale is a number from 0.1 to 10</source>
        <translation>%1=&quot;%2&quot; wird nicht beachtet: eine Skalierung ist eine Zahl von 0,1 bis 10</translation>
    </message>
    <message>
        <source>%1=&quot;%2&quot; ignored: a font resolution is a whole number from 24 to 1200</source>
        <translation>%1=&quot;%2&quot; wird nicht beachtet: eine Schriftauflösung ist eine ganze Zahl von 24 bis 1200</translation>
    </message>
    <message>
        <source>Show this help and exit.</source>
        <translation>Diese Hilfe anzeigen und beenden.</translation>
    </message>
    <message>
        <source>Show the version and exit.</source>
        <translation>Die Version anzeigen und beenden.</translation>
    </message>
    <message>
        <source>(no key)</source>
        <translation>(keine)</translation>
    </message>
    <message>
        <source>Keys: %1 are typed as they read (the point also as , or .).</source>
        <translation>Tasten: %1 werden getippt, wie sie aussehen (das Komma auch als , oder .).</translation>
    </message>
    <message>
        <source>A small always-on-top calculator with a tape, exact in 80-bit extended arithmetic.
Qt&apos;s own options, such as -platform and -style, work as usual.</source>
        <translation>Ein kleiner Rechner mit Rechenstreifen, der immer im Vordergrund bleibt und
exakt in 80-Bit-Gleitkommaarithmetik rechnet.
Die Qt-eigenen Optionen wie -platform und -style funktionieren wie gewohnt.</translation>
    </message>
    <message>
        <source>Ctrl+Z right after c brings back what it cleared, Ctrl+H hides or shows
the tape, Shift+F10 opens a menu. Tab moves between the keys, Space
presses one.</source>
        <translation>Strg+Z gleich nach c holt zurück, was es gelöscht hat, Strg+H blendet den
Rechenstreifen aus und ein, Umschalt+F10 öffnet ein Menü. Tab wechselt
zwischen den Tasten, die Leertaste drückt eine.</translation>
    </message>
    <message>
        <source>unexpected argument &apos;%1&apos;</source>
        <translation>unerwartetes Argument „%1“</translation>
    </message>
</context>
<context>
    <name>tobrin::Faults</name>
    <message>
        <source>Floating point overflow.</source>
        <translation>Gleitkommaüberlauf.</translation>
    </message>
    <message>
        <source>Invalid floating point operation.</source>
        <translation>Ungültige Gleitkommaoperation.</translation>
    </message>
    <message>
        <source>Floating point division by zero.</source>
        <translation>Gleitkommadivision durch null.</translation>
    </message>
</context>
<context>
    <name>tobrin::Keys</name>
    <message>
        <source>decimal point</source>
        <translation>Komma</translation>
    </message>
    <message>
        <source>plus</source>
        <translation>plus</translation>
    </message>
    <message>
        <source>minus</source>
        <translation>minus</translation>
    </message>
    <message>
        <source>times</source>
        <translation>mal</translation>
    </message>
    <message>
        <source>divided by</source>
        <translation>geteilt durch</translation>
    </message>
    <message>
        <source>equals</source>
        <translation>gleich</translation>
    </message>
    <message>
        <source>clear</source>
        <translation>alles löschen</translation>
    </message>
    <message>
        <source>clear entry</source>
        <translation>Eingabe löschen</translation>
    </message>
    <message>
        <source>change sign</source>
        <translation>Vorzeichen wechseln</translation>
    </message>
    <message>
        <source>square root</source>
        <translation>Quadratwurzel</translation>
    </message>
    <message>
        <source>percent</source>
        <translation>Prozent</translation>
    </message>
    <message>
        <source>reciprocal</source>
        <translation>Kehrwert</translation>
    </message>
    <message>
        <source>pi</source>
        <translation>Pi</translation>
    </message>
    <message>
        <source>e</source>
        <translation>e</translation>
    </message>
    <message>
        <source>backspace</source>
        <translation>Rücktaste</translation>
    </message>
    <message>
        <source>undo clear</source>
        <translation>Löschen rückgängig</translation>
    </message>
    <message>
        <source>grouping or decimal mark</source>
        <translation>Gruppierungs- oder Dezimalzeichen</translation>
    </message>
</context>
<context>
    <name>tobrin::StartUp</name>
    <message>
        <source>the Qt platform plugin &quot;wayland&quot; is not installed (its package is qt6-wayland)</source>
        <translation>das Qt-Plattform-Plugin &quot;wayland&quot; ist nicht installiert (sein Paket ist qt6-wayland)</translation>
    </message>
    <message>
        <source>the Qt platform plugin &quot;%1&quot; is not installed</source>
        <translation>das Qt-Plattform-Plugin &quot;%1&quot; ist nicht installiert</translation>
    </message>
    <message>
        <source>cannot open the display &quot;&quot; (DISPLAY is not set)</source>
        <translation>die Anzeige &quot;&quot; kann nicht geöffnet werden (DISPLAY ist nicht gesetzt)</translation>
    </message>
    <message>
        <source>cannot open the display &quot;%1&quot;</source>
        <translation>die Anzeige &quot;%1&quot; kann nicht geöffnet werden</translation>
    </message>
    <message>
        <source>cannot open the Wayland display &quot;%1&quot;</source>
        <translation>die Wayland-Anzeige &quot;%1&quot; kann nicht geöffnet werden</translation>
    </message>
    <message>
        <source>cannot start the window system&apos;s connection</source>
        <translation>die Verbindung zum Fenstersystem kann nicht hergestellt werden</translation>
    </message>
    <message>
        <source>cannot start: no new thread could be made (too little memory?)</source>
        <translation>Start nicht möglich: es kann kein neuer Thread angelegt werden (zu wenig Speicher?)</translation>
    </message>
    <message>
        <source>cannot start: the start made no progress for %1 seconds</source>
        <translation>Start nicht möglich: der Start kam %1 Sekunden lang nicht voran</translation>
    </message>
    <message>
        <source>cannot go on: out of memory</source>
        <translation>Abbruch: kein Speicher mehr frei</translation>
    </message>
    <message>
        <source>cannot start: too little memory within the limit of %1 MB (ulimit -v)</source>
        <translation>Start nicht möglich: zu wenig Speicher innerhalb der Grenze von %1 MB (ulimit -v)</translation>
    </message>
</context>
<context>
    <name>tobrin::TForm1</name>
    <message>
        <source>Display</source>
        <translation>Anzeige</translation>
    </message>
    <message>
        <source>Tape</source>
        <translation>Rechenstreifen</translation>
    </message>
    <message>
        <source>Pane &lt;&lt;</source>
        <translation>Band &lt;&lt;</translation>
    </message>
    <message>
        <source>Hide tape</source>
        <translation>Rechenstreifen ausblenden</translation>
    </message>
    <message>
        <source>Pane &gt;&gt;</source>
        <translation>Band &gt;&gt;</translation>
    </message>
    <message>
        <source>Show tape</source>
        <translation>Rechenstreifen einblenden</translation>
    </message>
    <message>
        <source>Nothing pasted: %1 is not one number.</source>
        <translation>Nichts eingefügt: %1 ist keine Zahl.</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>&amp;Einfügen</translation>
    </message>
    <message>
        <source>&amp;Undo clear</source>
        <translation>Löschen &amp;rückgängig</translation>
    </message>
    <message>
        <source>%1, %2</source>
        <translation>%1, %2</translation>
    </message>
    <message>
        <source>empty</source>
        <translation>leer</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Kopieren</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Alles auswählen</translation>
    </message>
    <message>
        <source>Nothing pasted: the clipboard could not be read, as the program that holds it did not answer.</source>
        <translation>Nichts eingefügt: die Zwischenablage konnte nicht gelesen werden, weil das Programm, das sie hält, nicht geantwortet hat.</translation>
    </message>
    <message>
        <source>Nothing pasted: the clipboard&apos;s text is far too long to be one number.</source>
        <translation>Nichts eingefügt: der Text in der Zwischenablage ist viel zu lang für eine Zahl.</translation>
    </message>
    <message>
        <source>Nothing pasted: the clipboard holds no text.</source>
        <translation>Nichts eingefügt: die Zwischenablage enthält keinen Text.</translation>
    </message>
    <message>
        <source>Nothing was changed. Type another number, or press another key.</source>
        <translation>Nichts wurde geändert. Geben Sie eine andere Zahl ein oder drücken Sie eine andere Taste.</translation>
    </message>
    <message>
        <source>Mark not taken: %1 has its decimal mark, and a mark after it groups thousands only after exactly three digits.</source>
        <translation>Zeichen nicht übernommen: %1 hat sein Dezimalzeichen, und ein Zeichen danach trennt Tausender nur nach genau drei Ziffern.</translation>
    </message>
    <message>
        <source>Tape hidden</source>
        <translation>Rechenstreifen ausgeblendet</translation>
    </message>
    <message>
        <source>Tape shown</source>
        <translation>Rechenstreifen eingeblendet</translation>
    </message>
    <message>
        <source>Display and tape cleared; %1 brings them back</source>
        <translation>Anzeige und Rechenstreifen gelöscht; %1 stellt sie wieder her</translation>
    </message>
    <message>
        <source>Copied %1</source>
        <translation>%1 kopiert</translation>
    </message>
    <message>
        <source>&amp;Save tape...</source>
        <translation>Rechenstreifen &amp;speichern …</translation>
    </message>
    <message>
        <source>Text (*.txt)</source>
        <translation>Text (*.txt)</translation>
    </message>
    <message>
        <source>Spreadsheet, CSV (*.csv)</source>
        <translation>Tabelle, CSV (*.csv)</translation>
    </message>
    <message>
        <source>Save tape</source>
        <translation>Rechenstreifen speichern</translation>
    </message>
    <message>
        <source>tape.txt</source>
        <translation>rechenstreifen.txt</translation>
    </message>
    <message>
        <source>The tape was not saved to %1: %2.</source>
        <translation>Der Rechenstreifen wurde nicht in %1 gespeichert: %2.</translation>
    </message>
    <message>
        <source>The tape was not saved to %1: it is not a file but a folder, a device, a pipe or a socket.</source>
        <translation>Der Rechenstreifen wurde nicht in %1 gespeichert: das ist keine Datei, sondern ein Ordner, ein Gerät, eine Pipe oder ein Socket.</translation>
    </message>
    <message>
        <source>Tape saved</source>
        <translation>Rechenstreifen gespeichert</translation>
    </message>
    <message>
        <source>Nothing pasted: %1 is a percentage. Paste %2 and press %.</source>
        <translation>Nichts eingefügt: %1 ist ein Prozentwert. Fügen Sie %2 ein und drücken Sie %.</translation>
    </message>
    <message>
        <source>Nothing pasted: %1 is written with &quot;%2&quot; as the decimal mark, which is not this locale&apos;s. Written as here, it is %3.</source>
        <translation>Nichts eingefügt: %1 ist mit &quot;%2&quot; als Dezimalzeichen geschrieben, das hier nicht gilt. Wie hier geschrieben, ist es %3.</translation>
    </message>
    <message>
        <source>Print tape</source>
        <translation>Rechenstreifen drucken</translation>
    </message>
    <message>
        <source>The tape was not printed: %1.</source>
        <translation>Der Rechenstreifen wurde nicht gedruckt: %1.</translation>
    </message>
    <message>
        <source>Tape printed</source>
        <translation>Rechenstreifen gedruckt</translation>
    </message>
    <message>
        <source>the printer could not be opened</source>
        <translation>der Drucker ließ sich nicht öffnen</translation>
    </message>
    <message>
        <source>the printer reported an error</source>
        <translation>der Drucker meldete einen Fehler</translation>
    </message>
    <message>
        <source>&amp;Print tape...</source>
        <translation>Rechenstreifen &amp;drucken …</translation>
    </message>
    <message>
        <source>Zoom &amp;in</source>
        <translation>&amp;Vergrößern</translation>
    </message>
    <message>
        <source>Zoom &amp;out</source>
        <translation>Verk&amp;leinern</translation>
    </message>
    <message>
        <source>&amp;Normal size</source>
        <translation>&amp;Normalgröße</translation>
    </message>
    <message>
        <source>%1 menu</source>
        <translation>Menü %1</translation>
    </message>
    <message>
        <source>printing is not installed (%1)</source>
        <translation>die Druckfunktion ist nicht installiert (%1)</translation>
    </message>
</context>
<context>
    <name>tobrin::TapeView</name>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Kopieren</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Alles auswählen</translation>
    </message>
    <message>
        <source>%1, line %2 of %3</source>
        <translation>%1, Zeile %2 von %3</translation>
    </message>
</context>
</TS>
