<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>tobrin::CommandLine</name>
    <message>
        <source>%1=&quot;%2&quot; ignored: a scale is a number from 0.1 to 10</source>
        <translation>%1=&quot;%2&quot; ignorée : une échelle est un nombre de 0,1 à 10</translation>
    </message>
    <message>
        <source>%1=&quot;%2&quot; ignored: a font resolution is a whole number from 24 to 1200</source>
        <translation>%1=&quot;%2&quot; ignorée : une résolution de police est un nombre entier de 24 à 1200</translation>
    </message>
    <message>
        <source>Show this help and exit.</source>
        <translation>Afficher cette aide et quitter.</translation>
    </message>
    <message>
        <source>Show the version and exit.</source>
        <translation>Afficher la version et quitter.</translation>
    </message>
    <message>
        <source>(no key)</source>
        <translation>(aucune)</translation>
    </message>
    <message>
        <source>Keys: %1 are typed as they read (the point also as , or .).</source>
        <translation>Touches&#xa0;: %1 se tapent telles qu’elles s’écrivent (la virgule aussi par , ou .).</translation>
    </message>
    <message>
        <source>A small always-on-top calculator with a tape, exact in 80-bit extended arithmetic.
Qt&apos;s own options, such as -platform and -style, work as usual.</source>
        <translation>Une petite calculatrice toujours au premier plan, avec sa bande, exacte en
arithmétique étendue sur 80 bits.
Les options propres à Qt, comme -platform et -style, fonctionnent comme d’habitude.</translation>
    </message>
    <message>
        <source>Ctrl+Z right after c brings back what it cleared, Ctrl+H hides or shows
the tape, Shift+F10 opens a menu. Tab moves between the keys, Space
presses one.</source>
        <translation>Ctrl+Z juste après c rétablit ce qu’elle a effacé, Ctrl+H masque ou affiche
la bande, Maj+F10 ouvre un menu. Tab passe d’une touche à l’autre, Espace
appuie sur la touche choisie.</translation>
    </message>
    <message>
        <source>unexpected argument &apos;%1&apos;</source>
        <translation>argument inattendu «&#xa0;%1&#xa0;»</translation>
    </message>
</context>
<context>
    <name>tobrin::Faults</name>
    <message>
        <source>Floating point overflow.</source>
        <translation>Dépassement de capacité en virgule flottante.</translation>
    </message>
    <message>
        <source>Invalid floating point operation.</source>
        <translation>Opération en virgule flottante non valide.</translation>
    </message>
    <message>
        <source>Floating point division by zero.</source>
        <translation>Division par zéro en virgule flottante.</translation>
    </message>
</context>
<context>
    <name>tobrin::Keys</name>
    <message>
        <source>decimal point</source>
        <translation>virgule</translation>
    </message>
    <message>
        <source>plus</source>
        <translation>plus</translation>
    </message>
    <message>
        <source>minus</source>
        <translation>moins</translation>
    </message>
    <message>
        <source>times</source>
        <translation>fois</translation>
    </message>
    <message>
        <source>divided by</source>
        <translation>divisé par</translation>
    </message>
    <message>
        <source>equals</source>
        <translation>égal</translation>
    </message>
    <message>
        <source>clear</source>
        <translation>tout effacer</translation>
    </message>
    <message>
        <source>clear entry</source>
        <translation>effacer la saisie</translation>
    </message>
    <message>
        <source>change sign</source>
        <translation>changer de signe</translation>
    </message>
    <message>
        <source>square root</source>
        <translation>racine carrée</translation>
    </message>
    <message>
        <source>percent</source>
        <translation>pour cent</translation>
    </message>
    <message>
        <source>reciprocal</source>
        <translation>inverse</translation>
    </message>
    <message>
        <source>pi</source>
        <translation>pi</translation>
    </message>
    <message>
        <source>e</source>
        <translation>e</translation>
    </message>
    <message>
        <source>backspace</source>
        <translation>retour arrière</translation>
    </message>
    <message>
        <source>undo clear</source>
        <translation>annuler l’effacement</translation>
    </message>
    <message>
        <source>grouping or decimal mark</source>
        <translation>séparateur de milliers ou décimal</translation>
    </message>
</context>
<context>
    <name>tobrin::StartUp</name>
    <message>
        <source>the Qt platform plugin &quot;wayland&quot; is not installed (its package is qt6-wayland)</source>
        <translation>le module de plateforme Qt &quot;wayland&quot; n’est pas installé (son paquet est qt6-wayland)</translation>
    </message>
    <message>
        <source>the Qt platform plugin &quot;%1&quot; is not installed</source>
        <translation>le module de plateforme Qt &quot;%1&quot; n’est pas installé</translation>
    </message>
    <message>
        <source>cannot open the display &quot;&quot; (DISPLAY is not set)</source>
        <translation>impossible d’ouvrir l’affichage &quot;&quot; (DISPLAY n’est pas défini)</translation>
    </message>
    <message>
        <source>cannot open the display &quot;%1&quot;</source>
        <translation>impossible d’ouvrir l’affichage &quot;%1&quot;</translation>
    </message>
    <message>
        <source>cannot open the Wayland display &quot;%1&quot;</source>
        <translation>impossible d’ouvrir l’affichage Wayland &quot;%1&quot;</translation>
    </message>
    <message>
        <source>cannot start the window system&apos;s connection</source>
        <translation>impossible d’établir la connexion au système de fenêtres</translation>
    </message>
    <message>
        <source>cannot start: no new thread could be made (too little memory?)</source>
        <translation>démarrage impossible&#xa0;: aucun nouveau thread n’a pu être créé (trop peu de mémoire&#xa0;?)</translation>
    </message>
    <message>
        <source>cannot start: the start made no progress for %1 seconds</source>
        <translation>impossible de démarrer : le démarrage n’a pas avancé pendant %1 secondes</translation>
    </message>
    <message>
        <source>cannot go on: out of memory</source>
        <translation>arrêt&#xa0;: mémoire épuisée</translation>
    </message>
    <message>
        <source>cannot start: too little memory within the limit of %1 MB (ulimit -v)</source>
        <translation>démarrage impossible&#xa0;: trop peu de mémoire dans la limite de %1 Mo (ulimit -v)</translation>
    </message>
</context>
<context>
    <name>tobrin::TForm1</name>
    <message>
        <source>Display</source>
        <translation>Affichage</translation>
    </message>
    <message>
        <source>Tape</source>
        <translation>Bande</translation>
    </message>
    <message>
        <source>Pane &lt;&lt;</source>
        <translation>Volet &lt;&lt;</translation>
    </message>
    <message>
        <source>Hide tape</source>
        <translation>Masquer la bande</translation>
    </message>
    <message>
        <source>Pane &gt;&gt;</source>
        <translation>Volet &gt;&gt;</translation>
    </message>
    <message>
        <source>Show tape</source>
        <translation>Afficher la bande</translation>
    </message>
    <message>
        <source>Nothing pasted: %1 is not one number.</source>
        <translation>Rien n’a été collé&#xa0;: %1 n’est pas un nombre.</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>Co&amp;ller</translation>
    </message>
    <message>
        <source>&amp;Undo clear</source>
        <translation>&amp;Annuler l’effacement</translation>
    </message>
    <message>
        <source>%1, %2</source>
        <translation>%1, %2</translation>
    </message>
    <message>
        <source>empty</source>
        <translation>vide</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Copier</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Tout sélectionner</translation>
    </message>
    <message>
        <source>Nothing pasted: the clipboard could not be read, as the program that holds it did not answer.</source>
        <translation>Rien n’a été collé&#xa0;: le presse-papiers n’a pas pu être lu, car le programme qui le détient n’a pas répondu.</translation>
    </message>
    <message>
        <source>Nothing pasted: the clipboard&apos;s text is far too long to be one number.</source>
        <translation>Rien n’a été collé&#xa0;: le texte du presse-papiers est bien trop long pour être un nombre.</translation>
    </message>
    <message>
        <source>Nothing pasted: the clipboard holds no text.</source>
        <translation>Rien n’a été collé&#xa0;: le presse-papiers ne contient pas de texte.</translation>
    </message>
    <message>
        <source>Nothing was changed. Type another number, or press another key.</source>
        <translation>Rien n’a été modifié. Tapez un autre nombre ou appuyez sur une autre touche.</translation>
    </message>
    <message>
        <source>Mark not taken: %1 has its decimal mark, and a mark after it groups thousands only after exactly three digits.</source>
        <translation>Signe non pris en compte&#xa0;: %1 a déjà son séparateur décimal, et un signe après lui ne sépare les milliers qu’après exactement trois chiffres.</translation>
    </message>
    <message>
        <source>Tape hidden</source>
        <translation>Bande masquée</translation>
    </message>
    <message>
        <source>Tape shown</source>
        <translation>Bande affichée</translation>
    </message>
    <message>
        <source>Display and tape cleared; %1 brings them back</source>
        <translation>Affichage et bande effacés&#xa0;; %1 les rétablit</translation>
    </message>
    <message>
        <source>Copied %1</source>
        <translation>%1 copié</translation>
    </message>
    <message>
        <source>&amp;Save tape...</source>
        <translation>&amp;Enregistrer la bande…</translation>
    </message>
    <message>
        <source>Text (*.txt)</source>
        <translation>Texte (*.txt)</translation>
    </message>
    <message>
        <source>Spreadsheet, CSV (*.csv)</source>
        <translation>Tableur, CSV (*.csv)</translation>
    </message>
    <message>
        <source>Save tape</source>
        <translation>Enregistrer la bande</translation>
    </message>
    <message>
        <source>tape.txt</source>
        <translation>bande.txt</translation>
    </message>
    <message>
        <source>The tape was not saved to %1: %2.</source>
        <translation>La bande n’a pas été enregistrée dans %1&#xa0;: %2.</translation>
    </message>
    <message>
        <source>The tape was not saved to %1: it is not a file but a folder, a device, a pipe or a socket.</source>
        <translation>La bande n’a pas été enregistrée dans %1&#xa0;: ce n’est pas un fichier mais un dossier, un périphérique, un tube ou une socket.</translation>
    </message>
    <message>
        <source>Tape saved</source>
        <translation>Bande enregistrée</translation>
    </message>
    <message>
        <source>Nothing pasted: %1 is a percentage. Paste %2 and press %.</source>
        <translation>Rien n’a été collé&#xa0;: %1 est un pourcentage. Collez %2 et appuyez sur %.</translation>
    </message>
    <message>
        <source>Nothing pasted: %1 is written with &quot;%2&quot; as the decimal mark, which is not this locale&apos;s. Written as here, it is %3.</source>
        <translation>Rien n’a été collé&#xa0;: %1 est écrit avec «&#xa0;%2&#xa0;» comme séparateur décimal, qui n’est pas celui d’ici. Écrit comme ici, c’est %3.</translation>
    </message>
    <message>
        <source>Print tape</source>
        <translation>Imprimer la bande</translation>
    </message>
    <message>
        <source>The tape was not printed: %1.</source>
        <translation>La bande n’a pas été imprimée&#xa0;: %1.</translation>
    </message>
    <message>
        <source>Tape printed</source>
        <translation>Bande imprimée</translation>
    </message>
    <message>
        <source>the printer could not be opened</source>
        <translation>l’imprimante n’a pas pu être ouverte</translation>
    </message>
    <message>
        <source>the printer reported an error</source>
        <translation>l’imprimante a signalé une erreur</translation>
    </message>
    <message>
        <source>&amp;Print tape...</source>
        <translation>&amp;Imprimer la bande…</translation>
    </message>
    <message>
        <source>Zoom &amp;in</source>
        <translation>&amp;Zoom avant</translation>
    </message>
    <message>
        <source>Zoom &amp;out</source>
        <translation>Zoom a&amp;rrière</translation>
    </message>
    <message>
        <source>&amp;Normal size</source>
        <translation>Taille &amp;normale</translation>
    </message>
    <message>
        <source>%1 menu</source>
        <translation>Menu %1</translation>
    </message>
    <message>
        <source>printing is not installed (%1)</source>
        <translation>l’impression n’est pas installée (%1)</translation>
    </message>
</context>
<context>
    <name>tobrin::TapeView</name>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Copier</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Tout sélectionner</translation>
    </message>
    <message>
        <source>%1, line %2 of %3</source>
        <translation>%1, ligne %2 sur %3</translation>
    </message>
</context>
</TS>
