/*
 * Puts the window's wording in English or French from one constant table. A row names a control,
 * the property its text belongs to, a column number and the two texts. The apply step first
 * indexes the window's named objects, then walks the rows in order, picks the language, swaps in
 * the simulator's name and sets the text through the Qt class the object turns out to have. The
 * chart, the export folder's prompt and the save filter are reached without that index. Nothing is
 * remembered between calls, so a switch of language or simulator is simply another full pass.
 */
#include "app/gui/UiTexts.h"

#include "app/gui/QtText.h"

#include "app/gui/DirectoryEdit.h"
#include "app/gui/DiskChartView.h"
#include "ui_TMain.h"

#include <QAction>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QMenu>
#include <QTreeWidget>

#include <array>

namespace voltisk {

namespace {
using P = UiProperty;
// The array's size is deduced from its rows, so a row can be added without touching a count, but
// each one has to spell out UiText for the deduction to work. Rows are applied from top to bottom:
// a second row for the same control, property and column would overwrite the first. The third
// field is read for Column rows alone and is 0 elsewhere. Write the simulator as "Condor2", in one
// word, where the name should follow the simulator in use; "Condor 2" with a space, as in the
// shop's hint, stays as written.
constexpr std::array kTexts = {
    // Header and first page
    UiText{"PrincipalesInformations", P::Caption, 0, "Main Information", "Principales Informations"},
    UiText{"Label1", P::Caption, 0, "Install Directory Condor2", "Répertoire Installation Condor2"},
    UiText{"Label2", P::Caption, 0, "User Condor2 environment directory",
           "Répertoire  Environnement utilisateur Condor2"},
    UiText{"Label3", P::Caption, 0, "Language", "Langue"},
    UiText{"Label4", P::Caption, 0, "Pilot", "Pilote"},
    UiText{"PilotPlan", P::Caption, 0, "Check their last flight plan", "Vérifier son dernier plan de vol"},
    UiText{"PilotPlan", P::Hint, 0, "The plan the simulator's Free Flight starts from",
           "Le plan depuis lequel le Vol libre du simulateur démarre"},
    UiText{"SpeedButton4", P::Hint, 0, "Explore Install Directory Condor2",
           "Explorer le répertoire d'installation de Condor2"},
    UiText{"SpeedButton5", P::Hint, 0, "Explore user Condor2 environment directory",
           "Explorer le répertoire de l'utlisateur de Condor2"},
    UiText{"ValidCndr", P::Hint, 0, "Validity of the directory", "Validité du répertoire"},
    UiText{"ValidUtil", P::Hint, 0, "Validity of the directory", "Validité du répertoire"},
    UiText{"ValidCndr1", P::Hint, 0, "Validity of the directory", "Validité du répertoire"},
    UiText{"Label6", P::Caption, 0, "Link Cndr", "Lien Cndr"},
    UiText{"SpeedButton6", P::Hint, 0, "Create a link on desktop to the Install Directory Condor2",
           "Créer un lien sur le bureau vers le répertoire d'installation de Condor2"},
    UiText{"SpeedButton7", P::Hint, 0, "Create a link on desktop to the user Condor2 environment directory",
           "Créer un lien sur le bureau vers le répertoire de l'utilisateur de Condor2"},
    UiText{"LinkBuyPlanes", P::Hint, 0, "Open the Condor 2 vendor's shop to add planes",
           "Ouvrir la boutique de l'éditeur de Condor 2 pour acheter des planeurs"},
    // Registry page
    UiText{"Registry", P::TabCaption, 0, "Registry Database", "Base des registres"},
    UiText{"PrincipalesInformations1", P::Caption, 0, "Registry", "Registry"},
    UiText{"Regsw", P::Caption, 0, "Select all entries", "Sélectionner toutes les entrées"},
    UiText{"Regsw1", P::Caption, 0, "HKEY_CLASSES_ROOT", "HKEY_CLASSES_ROOT"},
    UiText{"Regsw2", P::Caption, 0, "HKEY_CURRENT_USER  (Including licences)",
           "HKEY_CURRENT_USER  (Contient les licences)"},
    UiText{"Regsw3", P::Caption, 0, "HKEY_LOCAL_MACHINE", "HKEY_LOCAL_MACHINE"},
    UiText{"DirExportReg", P::Directory, 0, "Choose export directory", "Choisir  répertoire export"},
    UiText{"BitBtn1", P::Caption, 0, "Export registry entries", "Exporter les registry"},
    UiText{"RenReg", P::Hint, 0, "If checked , exports files will be suffixed by \".txt\"",
           "Si coché, les exports seront suffixés par \".txt\""},
    UiText{"RenReg", P::Caption, 0, "Suffix export files with extension \".txt\"",
           "Suffixer exports avec  extension \".txt\""},
    UiText{"Label8", P::Caption, 0, "Export parameters", "Paramètres d'exportation"},
    UiText{"Label10", P::Caption, 0, "Sélection of Registry entries", "Sélections entrées Registry"},
    // Disks page
    UiText{"Disks", P::TabCaption, 0, "Disk Resources", "Ressources Disques"},
    UiText{"OccupationDisks", P::AxisTitle, 0, "Size (GB)", "Tailles (Gb)"},
    UiText{"OccupationDisks", P::ChartTitle, 0, "Local disks resources utilization",
           "Occupation Ressources Disques locaux"},
    UiText{"OccupationDisksBarSeries1", P::SeriesTitle, 0, "Condor2 utilization", "Occupation Condor2"},
    UiText{"OccupationDisksBarSeries2", P::SeriesTitle, 0, "Total utilization", "Occupation totale"},
    UiText{"OccupationDisksBarSeries3", P::SeriesTitle, 0, "Disk capacity", "Capacité Disque"},
    // Directories page
    UiText{"Directories", P::TabCaption, 0, "Directories", "Répertoires"},
    UiText{"RepNames", P::Caption, 0, "Base directories", "Répertoires de base"},
    UiText{"ListRepertoires", P::Column, 1, "Directory", "Répertoire"},
    UiText{"ListRepertoires", P::Column, 2, "Element", "Eléments"},
    UiText{"ListRepertoires", P::Column, 3, "nb elements  in install dir.",
           "nb éléments  répertoire installation"},
    UiText{"ListRepertoires", P::Column, 4, "nb elements in user dir.", "nb éléments répertoire utilisateur"},
    UiText{"ListRepertoires", P::Column, 5, "Size Condor", "Taille Condor"},
    UiText{"ListRepertoires", P::Column, 6, "Size User", "Taille Util."},
    UiText{"ListRepertoires", P::Column, 7, "Total Size", "Taille totale"},
    UiText{"Label9", P::Caption, 0, "Directory Install Condor2", "Directory Installation Condor2"},
    UiText{"Label11", P::Caption, 0, "Directory User  Condor2", "Directory Utilisateur Condor2"},
    // Aircraft page
    UiText{"Planes", P::TabCaption, 0, "Machines", "Appareils"},
    UiText{"ListPlanes", P::Column, 1, "Machine", "Appareil"},
    UiText{"ListPlanes", P::Column, 2, "Type", "Type"},
    UiText{"ListPlanes", P::Column, 3, "Class", "Classe"},
    UiText{"ListPlanes", P::Column, 4, "Origin", "Origine"},
    UiText{"ListPlanes", P::Column, 5, "Presence", "Présence"},
    UiText{"ListPlanes", P::Column, 6, "Nb skins", "Nb skins"},
    UiText{"ListPlanes", P::Column, 7, "Size", "Taille"},
    UiText{"RepNames1", P::Caption, 0, "Gliders and towplanes", "Planeurs et remorqueurs"},
    // Landscapes page
    UiText{"Scenery", P::TabCaption, 0, "Landscapes", "Scènes"},
    UiText{"ListScenes", P::Column, 1, "Name", "Nom scène"},
    UiText{"ListScenes", P::Column, 2, "Ver. installed", "Ver. installée"},
    UiText{"ListScenes", P::Column, 3, "Ver. Aerhub", "Ver. Aerhub"},
    UiText{"ListScenes", P::Column, 4, "Terrain", "Terrain"},
    UiText{"ListScenes", P::Column, 5, "Airport", "Airport"},
    UiText{"ListScenes", P::Column, 6, "Textures", "Textures"},
    UiText{"ListScenes", P::Column, 7, "Date", "Date"},
    UiText{"ListScenes", P::Column, 8, "Size", "Taille"},
    UiText{"ListScenes", P::Column, 9, "Drive", "Drive"},
    UiText{"ListScenes", P::Column, 10, "Type", "Type"},
    UiText{"SpeedButton1", P::Hint, 0, "Load landscapes found in Condor2 installation directory",
           "Charger les scènes trouvées dans le répertoire d'installation de Condor2"},
    UiText{"SpeedButton1", P::Caption, 0, "Explore", "Explorer"},
    UiText{"SpeedButton2", P::Hint, 0, "Load the landscape versions live on the Aerhub servers",
           "Charger les versions des scènes en service sur les serveurs Aerhub"},
    UiText{"SpeedButton2", P::Caption, 0, "Update", "Mise à jour"},
    UiText{"SpeedButton3", P::Hint, 0, "Check the selected landscapes with the level of detail choosen",
           "Vérifier les scènes sélectionnées avec le détail sélectionné"},
    UiText{"SpeedButton3", P::Caption, 0, "Check", "Vérifier"},
    UiText{"LevelDetail", P::Caption, 0, "Details", "Détails"},
    UiText{"CheckContents", P::Caption, 0, "Check contents", "Contrôle du contenu"},
    UiText{"TickAll", P::Caption, 0, "Tick all", "Tout cocher"},
    UiText{"TickNone", P::Caption, 0, "Tick none", "Tout décocher"},
    UiText{"CheckContents", P::Hint, 0,
           "Also read the textures' headers and compare the maps' sizes: damaged files count as missing",
           "Lire aussi les en-têtes des textures et comparer les tailles des cartes : un fichier endommagé "
           "compte comme absent"},
    UiText{"Link2CondorUpdater", P::Hint, 0, "Condor club landscape updater",
           "Updater de scènes du club Condor, pour ajouter des scènes"},
    // Reports page and menu
    UiText{"Reports", P::TabCaption, 0, "Reports", "Rapports"},
    UiText{"EffSpeed", P::Hint, 0, "Clean the report", "Effacer le rapport"},
    UiText{"EffSpeed", P::Caption, 0, "Clean", "Effacer"},
    UiText{"SaveSpeed", P::Hint, 0, "Save report in a text file",
           "Sauvegarder le rapport dans un fichier texte"},
    UiText{"SaveSpeed", P::Caption, 0, "Save", "Sauvegarder"},
    UiText{"PPSpeed", P::Hint, 0, "Copy the content of the report to the clipboard",
           "Copier le contenu du rapport dans le presse-papier"},
    UiText{"PPSpeed", P::Caption, 0, "Copy to Clipboard", "Copie vers Presse-papier"},
    UiText{"MenuItem1", P::Caption, 0, "Info", "Info"},
    UiText{"MenuFlightPlan", P::Caption, 0, "Check a flight plan…", "Vérifier un plan de vol…"},
    UiText{"MenuItem2", P::Caption, 0, "About...", "A propos..."},
    UiText{"MenuItem3", P::Caption, 0, "Quit", "Quitter"},
    UiText{"MenuPrefix", P::Caption, 0, "Wine prefix…", "Préfixe Wine…"},
    UiText{"MenuPrefixOther", P::Caption, 0, "Other folder…", "Autre dossier…"},
    UiText{"SaveDialog1", P::Filter, 0, "Text|*.txt|All|*.*", "Texte|*.txt|Tous|*.*"},
    // Said by screen readers for the controls that show no text of their own
    UiText{"PageOnglets", P::AccessibleName, 0, "Pages of the window", "Pages de la fenêtre"},
    UiText{"FRbtn", P::AccessibleName, 0, "French interface", "Interface en français"},
    UiText{"ENbtn1", P::AccessibleName, 0, "English interface", "Interface en anglais"},
    UiText{"DirExportRegEdit", P::AccessibleName, 0, "Export folder", "Dossier d'export"},
    UiText{"ListRepertoires", P::AccessibleName, 0, "Base directories", "Répertoires de base"},
    UiText{"ListPlanes", P::AccessibleName, 0, "Aircraft", "Appareils"},
    UiText{"ListScenes", P::AccessibleName, 0, "Landscapes", "Scènes"},
    UiText{"MemoReport", P::AccessibleName, 0, "Report", "Rapport"},
    // the indicators: their state (a tick or a cross) is said as their description
    UiText{"ValidCndr", P::AccessibleName, 0, "Install directory", "Répertoire d'installation"},
    UiText{"ValidUtil", P::AccessibleName, 0, "User directory", "Répertoire utilisateur"},
    UiText{"ValidCndr1", P::AccessibleName, 0, "Desktop link", "Lien du bureau"},
    // Shown in the status bar while an action runs
    UiText{"CancelAction", P::Caption, 0, "Cancel", "Annuler"},
    UiText{"CancelAction", P::Hint, 0, "Stop the action under way (Esc)",
           "Arrêter l'action en cours (Échap)"},
};
} // namespace

// The span views the constant array without copying it. The array has static storage, so a caller
// may keep the span, and the string data the rows point to, for as long as the program runs.
std::span<const UiText> uiTexts() {
    return kTexts;
}

// The form must already be set up on this window, since its tab widget, chart and export folder
// are used through the form's pointers without a null check. The texts are taken from the table
// each time, not from what the controls show now, so going from English to French and back, or
// from one simulator name to another, leaves no remnant of the earlier pass.
void applyUiTexts(Ui::TMain& form, QWidget& window, bool french, std::string_view simulator) {
    // the window's objects by name, gathered in one walk rather than searched for every text
    QHash<QString, QObject*> byName;
    // The search is recursive, so controls nested in pages and group boxes are found, as are menus
    // and actions parented below the window; the window itself is not among its own children.
    // Object names need to be unique: inserting a name again replaces the earlier object, and the
    // table would then reach only the last one found. Objects created after this walk get their
    // texts at the next call.
    for (QObject* object : window.findChildren<QObject*>())
        if (!object->objectName().isEmpty()) byName.insert(object->objectName(), object);
    for (const UiText& t : uiTexts()) {
        // A fresh string for this row, so the replacement below changes neither the table nor the
        // next row's text.
        QString text = q(french ? t.french : t.english);
        // Replaces every occurrence, in either language and in all kinds of text, hints and
        // captions alike. With "Condor3", "Install Directory Condor2" becomes "Install Directory
        // Condor3", while "Link Cndr" has nothing to replace. Control names are not touched, so
        // the lookup below works the same for any simulator.
        if (simulator != "Condor2") text.replace("Condor2", q(simulator));
        const QString name = q(t.control);
        // A name with no object gives null, and qobject_cast of null is null, so such a row is
        // passed over silently in the cases that cast the object. A misspelt control name
        // therefore shows up only as a text that never changes.
        QObject* object = byName.value(name);
        // There is no default branch: a property added to the enumeration without a case here
        // would compile and have no effect at run time.
        switch (t.property) {
        // The first class that matches takes the text. QAbstractButton covers push buttons, tool
        // buttons, check boxes and radio buttons at once. Only actions and menus get the "&", so
        // "Quit" becomes "&Quit" and answers to Q; an object of another class keeps what it shows.
        case UiProperty::Caption:
            // the menu's entries are reached with Alt and their first letter
            if (auto* action = qobject_cast<QAction*>(object))
                action->setText("&" + text);
            else if (auto* menu = qobject_cast<QMenu*>(object))
                menu->setTitle("&" + text);
            else if (auto* group = qobject_cast<QGroupBox*>(object))
                group->setTitle(text);
            else if (auto* label = qobject_cast<QLabel*>(object))
                label->setText(text);
            else if (auto* button = qobject_cast<QAbstractButton*>(object))
                button->setText(text);
            break;
        case UiProperty::Hint:
            // These are separate tests rather than a chain because a button has to pass both this
            // one and the last: it gets the tooltip as a widget and perhaps a spoken name as a
            // button. A QAction is not a QWidget and needs its own call.
            if (auto* w = qobject_cast<QWidget*>(object)) w->setToolTip(text);
            if (auto* action = qobject_cast<QAction*>(object)) action->setToolTip(text);
            // A button with only an icon would have nothing for a screen reader to say, so its
            // hint serves as its name; a button with a caption is announced by that caption. The
            // test sees the text on the button at this moment, which includes a Caption row placed
            // higher in the table, as for CancelAction.
            if (auto* button = qobject_cast<QAbstractButton*>(object); button && button->text().isEmpty())
                button->setAccessibleName(text);
            break;
        // For ValidCndr, ValidUtil and ValidCndr1 these rows stand below the hints, so the name
        // given here is the one that remains.
        case UiProperty::AccessibleName:
            if (auto* w = qobject_cast<QWidget*>(object)) w->setAccessibleName(text);
            break;
        // The row names the page, not its position, so reordering the tabs does not disturb the
        // captions.
        case UiProperty::TabCaption:
            if (auto* page = qobject_cast<QWidget*>(object))
                form.PageOnglets->setTabText(form.PageOnglets->indexOf(page), text);
            break;
        // Columns count from 0 and the table's rows start at 1, so the first column's header is
        // left alone. For ListPlanes, column 1 puts "Machine" over the second column.
        case UiProperty::Column:
            if (auto* list = qobject_cast<QTreeWidget*>(object)) list->headerItem()->setText(t.column, text);
            break;
        // The chart draws its own titles, so this case and the next two call it directly and
        // ignore the object looked up.
        case UiProperty::ChartTitle:
            form.OccupationDisks->setTitle(text);
            break;
        case UiProperty::AxisTitle:
            form.OccupationDisks->setAxisTitle(text);
            break;
        // The series number is the last character of the row's name: "OccupationDisksBarSeries2"
        // gives 2 - 1 = 1, the second series. Names must end in a single digit from 1 to 3, in the
        // order of the enumeration; a letter there would give -1 - 1 = -2, which is no series.
        case UiProperty::SeriesTitle:
            // OccupationDisksBarSeries1 to 3: simulator, used, capacity
            form.OccupationDisks->setSeriesTitle(
                static_cast<DiskChartView::Series>(name.back().digitValue() - 1), text);
            break;
        // The cast is not checked at run time: the form has to create DirExportReg as a
        // DirectoryEdit. The row's name is not consulted, so any Directory row would set this same
        // prompt.
        case UiProperty::Directory:
            // the prompt shows where no folder is set; a folder set stays (a switch of language
            // never throws the pilot's choice away)
            static_cast<DirectoryEdit*>(form.DirExportReg)->setPrompt(text);
            break;
        // No dialog object is involved: the text is stored on the window as a dynamic property,
        // and whoever reads it must use the same name, "saveFilter". It keeps the table's
        // label|pattern pairs, whereas Qt's file dialogs separate their filters with ";;", so it
        // needs converting before one of those can use it.
        case UiProperty::Filter:
            window.setProperty("saveFilter", text);
            break;
        }
    }
}

} // namespace voltisk
