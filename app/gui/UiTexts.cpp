/*
 * Holds the window's fixed texts in English and French in one table, and puts the texts of one
 * language on the controls. Each row pairs an object name and a property with its two wordings.
 * applyUiTexts walks the table from top to bottom, picks the wording, puts in the simulator's name
 * and sets it on the object of that name, while uiText looks up a single row and changes nothing.
 * The form's objects must exist and carry their names before the walk, as it creates none. It can
 * be run again at a switch of language or simulator, because each run starts from the table's own
 * words.
 */
#include "app/gui/UiTexts.h"

#include "app/gui/QtText.h"

#include "app/gui/DirectoryEdit.h"
#include "app/gui/DiskChartView.h"
#include "app/gui/ListColumns.h"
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
// A control has one row for each property it shows, so PilotPlan has a Caption row and a Hint row.
// The first field has to match the object name letter for letter, and nothing at compile time
// checks it. The array takes its size from the rows, so adding one needs no count changed. Row
// order matters where two rows write the same thing: ValidCndr has its Hint row before its
// AccessibleName row, so the name given by the latter is the one that stays.
constexpr std::array kTexts = {
    // Header and first page
    UiText{"PrincipalesInformations", P::Caption, "Main Information", "Principales Informations"},
    UiText{"Label1", P::Caption, "Install Directory Condor2", "Répertoire Installation Condor2"},
    UiText{"Label2", P::Caption, "User Condor2 environment directory",
           "Répertoire  Environnement utilisateur Condor2"},
    UiText{"Label3", P::Caption, "Language", "Langue"},
    UiText{"Label4", P::Caption, "Pilot", "Pilote"},
    UiText{"PilotPlan", P::Caption, "Check their last flight plan", "Vérifier son dernier plan de vol"},
    UiText{"PilotPlan", P::Hint, "The plan the simulator's Free Flight starts from",
           "Le plan depuis lequel le Vol libre du simulateur démarre"},
    UiText{"SpeedButton4", P::Hint, "Explore Install Directory Condor2",
           "Explorer le répertoire d'installation de Condor2"},
    UiText{"SpeedButton5", P::Hint, "Explore user Condor2 environment directory",
           "Explorer le répertoire de l'utlisateur de Condor2"},
    UiText{"ValidCndr", P::Hint, "Validity of the directory", "Validité du répertoire"},
    UiText{"ValidUtil", P::Hint, "Validity of the directory", "Validité du répertoire"},
    UiText{"ValidCndr1", P::Hint, "Validity of the directory", "Validité du répertoire"},
    UiText{"Label6", P::Caption, "Link Cndr", "Lien Cndr"},
    UiText{"SpeedButton6", P::Hint, "Create a link on desktop to the Install Directory Condor2",
           "Créer un lien sur le bureau vers le répertoire d'installation de Condor2"},
    UiText{"SpeedButton7", P::Hint, "Create a link on desktop to the user Condor2 environment directory",
           "Créer un lien sur le bureau vers le répertoire de l'utilisateur de Condor2"},
    UiText{"LinkBuyPlanes", P::Hint, "Open the Condor 2 vendor's shop to add planes",
           "Ouvrir la boutique de l'éditeur de Condor 2 pour acheter des planeurs"},
    // Registry page
    UiText{"Registry", P::TabCaption, "Registry Database", "Base des registres"},
    UiText{"PrincipalesInformations1", P::Caption, "Registry", "Registry"},
    UiText{"Regsw", P::Caption, "Select all entries", "Sélectionner toutes les entrées"},
    UiText{"Regsw1", P::Caption, "HKEY_CLASSES_ROOT", "HKEY_CLASSES_ROOT"},
    UiText{"Regsw2", P::Caption, "HKEY_CURRENT_USER  (Including licences)",
           "HKEY_CURRENT_USER  (Contient les licences)"},
    UiText{"Regsw3", P::Caption, "HKEY_LOCAL_MACHINE", "HKEY_LOCAL_MACHINE"},
    UiText{"DirExportReg", P::Directory, "Choose export directory", "Choisir  répertoire export"},
    UiText{"BitBtn1", P::Caption, "Export registry entries", "Exporter les registry"},
    UiText{"RenReg", P::Hint, "If checked , exports files will be suffixed by \".txt\"",
           "Si coché, les exports seront suffixés par \".txt\""},
    UiText{"RenReg", P::Caption, "Suffix export files with extension \".txt\"",
           "Suffixer exports avec  extension \".txt\""},
    UiText{"Label8", P::Caption, "Export parameters", "Paramètres d'exportation"},
    UiText{"Label10", P::Caption, "Sélection of Registry entries", "Sélections entrées Registry"},
    // Disks page
    UiText{"Disks", P::TabCaption, "Disk Resources", "Ressources Disques"},
    UiText{"OccupationDisks", P::AxisTitle, "Size (GB)", "Tailles (Gb)"},
    UiText{"OccupationDisks", P::ChartTitle, "Local disks resources utilization",
           "Occupation Ressources Disques locaux"},
    UiText{"OccupationDisksBarSeries1", P::SeriesTitle, "Condor2 utilization", "Occupation Condor2"},
    UiText{"OccupationDisksBarSeries2", P::SeriesTitle, "Total utilization", "Occupation totale"},
    UiText{"OccupationDisksBarSeries3", P::SeriesTitle, "Disk capacity", "Capacité Disque"},
    // Directories page
    UiText{"Directories", P::TabCaption, "Directories", "Répertoires"},
    UiText{"RepNames", P::Caption, "Base directories", "Répertoires de base"},
    UiText{"Label9", P::Caption, "Directory Install Condor2", "Directory Installation Condor2"},
    UiText{"Label11", P::Caption, "Directory User  Condor2", "Directory Utilisateur Condor2"},
    // Aircraft page
    UiText{"Planes", P::TabCaption, "Machines", "Appareils"},
    UiText{"RepNames1", P::Caption, "Gliders and towplanes", "Planeurs et remorqueurs"},
    // Landscapes page
    UiText{"Scenery", P::TabCaption, "Landscapes", "Scènes"},
    UiText{"SpeedButton1", P::Hint, "Load landscapes found in Condor2 installation directory",
           "Charger les scènes trouvées dans le répertoire d'installation de Condor2"},
    UiText{"SpeedButton1", P::Caption, "Explore", "Explorer"},
    UiText{"SpeedButton2", P::Hint, "Load the landscape versions live on the Aerhub servers",
           "Charger les versions des scènes en service sur les serveurs Aerhub"},
    UiText{"SpeedButton2", P::Caption, "Update", "Mise à jour"},
    UiText{"SpeedButton3", P::Hint, "Check the selected landscapes with the level of detail choosen",
           "Vérifier les scènes sélectionnées avec le détail sélectionné"},
    UiText{"SpeedButton3", P::Caption, "Check", "Vérifier"},
    UiText{"LevelDetail", P::Caption, "Details", "Détails"},
    UiText{"CheckContents", P::Caption, "Check contents", "Contrôle du contenu"},
    UiText{"TickAll", P::Caption, "Tick all", "Tout cocher"},
    UiText{"TickNone", P::Caption, "Tick none", "Tout décocher"},
    UiText{"CheckContents", P::Hint,
           "Also read the textures' headers and compare the maps' sizes: damaged files count as missing",
           "Lire aussi les en-têtes des textures et comparer les tailles des cartes : un fichier endommagé "
           "compte comme absent"},
    UiText{"Link2CondorUpdater", P::Hint, "Condor club landscape updater",
           "Updater de scènes du club Condor, pour ajouter des scènes"},
    // Reports page and menu
    UiText{"Reports", P::TabCaption, "Reports", "Rapports"},
    UiText{
        "SummarySpeed", P::Hint,
        "Write into the report a summary of the installation for a forum post, and copy it to the clipboard",
        "Écrire dans le rapport un résumé de l'installation pour un message de forum, et le copier dans le "
        "presse-papier"},
    UiText{"SummarySpeed", P::Caption, "Summary for a forum", "Résumé pour un forum"},
    UiText{"EffSpeed", P::Hint, "Clean the report", "Effacer le rapport"},
    UiText{"EffSpeed", P::Caption, "Clean", "Effacer"},
    UiText{"SaveSpeed", P::Hint, "Save report in a text file",
           "Sauvegarder le rapport dans un fichier texte"},
    UiText{"SaveSpeed", P::Caption, "Save", "Sauvegarder"},
    UiText{"PPSpeed", P::Hint, "Copy the content of the report to the clipboard",
           "Copier le contenu du rapport dans le presse-papier"},
    UiText{"PPSpeed", P::Caption, "Copy to Clipboard", "Copie vers Presse-papier"},
    UiText{"MenuItem1", P::Caption, "Info", "Info"},
    UiText{"MenuFlightPlan", P::Caption, "Check a flight plan…", "Vérifier un plan de vol…"},
    UiText{"MenuItem2", P::Caption, "About...", "A propos..."},
    UiText{"MenuItem3", P::Caption, "Quit", "Quitter"},
    UiText{"MenuPrefix", P::Caption, "Wine prefix…", "Préfixe Wine…"},
    UiText{"MenuPrefixOther", P::Caption, "Other folder…", "Autre dossier…"},
    UiText{"SaveDialog1", P::Filter, "Text|*.txt|All|*.*", "Texte|*.txt|Tous|*.*"},
    // Said by screen readers for the controls that show no text of their own
    UiText{"PageOnglets", P::AccessibleName, "Pages of the window", "Pages de la fenêtre"},
    UiText{"FRbtn", P::AccessibleName, "French interface", "Interface en français"},
    UiText{"ENbtn1", P::AccessibleName, "English interface", "Interface en anglais"},
    UiText{"DirExportRegEdit", P::AccessibleName, "Export folder", "Dossier d'export"},
    UiText{"ListRepertoires", P::AccessibleName, "Base directories", "Répertoires de base"},
    UiText{"ListPlanes", P::AccessibleName, "Aircraft", "Appareils"},
    UiText{"ListScenes", P::AccessibleName, "Landscapes", "Scènes"},
    UiText{"MemoReport", P::AccessibleName, "Report", "Rapport"},
    // the indicators: their state (a tick or a cross) is said as their description
    UiText{"ValidCndr", P::AccessibleName, "Install directory", "Répertoire d'installation"},
    UiText{"ValidUtil", P::AccessibleName, "User directory", "Répertoire utilisateur"},
    UiText{"ValidCndr1", P::AccessibleName, "Desktop link", "Lien du bureau"},
    // Shown in the status bar while an action runs
    UiText{"CancelAction", P::Caption, "Cancel", "Annuler"},
    UiText{"CancelAction", P::Hint, "Stop the action under way (Esc)", "Arrêter l'action en cours (Échap)"},
};
} // namespace

// The span looks at a constant array of static storage, so it and the string views in its rows
// stay valid for the whole run and callers need not copy them.
std::span<const UiText> uiTexts() {
    return kTexts;
}

// Returns the wording as the table has it: the simulator's name is not replaced here, unlike in
// applyUiTexts. For example, Label3 with Caption gives "Langue" when french is true and "Language"
// when it is false, while Label3 with Hint has no row and gives an empty view.
std::string_view uiText(std::string_view control, UiProperty property, bool french) {
    // A linear search that stops at the first match. Were a control and property listed twice,
    // this would return the first row, while applyUiTexts would apply both and leave the last one
    // showing.
    for (const UiText& t : kTexts)
        if (t.control == control && t.property == property) return french ? t.french : t.english;
    return {};
}

// Rows whose object is looked up by name are skipped quietly when no object has it. The chart,
// directory and filter rows go straight to a form member or to the window, and their object is not
// used.
void applyUiTexts(Ui::TMain& form, QWidget& window, bool french, std::string_view simulator) {
    // the window's objects by name, gathered in one walk rather than searched for every text
    QHash<QString, QObject*> byName;
    // The search goes through all levels below the window but leaves out the window itself.
    // Objects without a name are passed over, since no row could refer to them, and of two objects
    // sharing a name the one found later is kept. An object made after this walk gets its texts at
    // the next call.
    for (QObject* object : window.findChildren<QObject*>())
        if (!object->objectName().isEmpty()) byName.insert(object->objectName(), object);
    // The table's own rows for these three lists carry just the name a screen reader says, so
    // their column captions have to be set apart from the walk below.
    QTreeWidget* const lists[] = {form.ListRepertoires, form.ListPlanes, form.ListScenes};
    showListCaptions(lists, french, simulator);
    for (const UiText& t : uiTexts()) {
        QString text = q(french ? t.french : t.english);
        // The match is exact and minds the case, so a wording that spells the name with a space
        // keeps it as written. With "Abc" as simulator, the caption of Label1 becomes "Install
        // Directory Abc". The replacement works on this row's fresh copy, so an earlier
        // simulator's name is not left behind when another is shown.
        if (simulator != "Condor2") text.replace("Condor2", q(simulator));
        const QString name = q(t.control);
        // Gives null where no object has the name. qobject_cast passes null on as null, so the
        // casts below then do nothing, and a misspelt name shows up just as a text that does not
        // change.
        QObject* object = byName.value(name);
        switch (t.property) {
        // The object's class decides which setter applies, and an object of none of these classes
        // is left as it is. The table's words hold no "&", since it is added here for actions and
        // menus: "Check a flight plan…" answers to C and its French wording to V, so the letter
        // changes with the language.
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
            // An object is a widget or an action, not both, so one of these two lines at most
            // takes effect.
            if (auto* w = qobject_cast<QWidget*>(object)) w->setToolTip(text);
            if (auto* action = qobject_cast<QAction*>(object)) action->setToolTip(text);
            // A button showing an icon alone would have nothing for a screen reader to say, so its
            // hint serves as its name too. The text tested is the one the button has at this point
            // of the walk: a Caption row further down has not been applied yet in this pass.
            if (auto* button = qobject_cast<QAbstractButton*>(object); button && button->text().isEmpty())
                button->setAccessibleName(text);
            break;
        case UiProperty::AccessibleName:
            if (auto* w = qobject_cast<QWidget*>(object)) w->setAccessibleName(text);
            break;
        case UiProperty::TabCaption:
            // The tab is found through its page widget rather than by a fixed number, so the
            // captions stay with their pages if the tabs change order.
            if (auto* page = qobject_cast<QWidget*>(object))
                form.PageOnglets->setTabText(form.PageOnglets->indexOf(page), text);
            break;
        // The chart's title, axis and series are set through the form's own chart, so the names in
        // the SeriesTitle rows need not belong to an object.
        case UiProperty::ChartTitle:
            form.OccupationDisks->setTitle(text);
            break;
        case UiProperty::AxisTitle:
            form.OccupationDisks->setAxisTitle(text);
            break;
        // The last character of the row's name picks the series: "OccupationDisksBarSeries2" ends
        // in 2, which gives the value 1. The names must therefore end in a digit from 1, and the
        // values of DiskChartView::Series must follow the same order from 0.
        case UiProperty::SeriesTitle:
            // OccupationDisksBarSeries1 to 3: simulator, used, capacity
            form.OccupationDisks->setSeriesTitle(
                static_cast<DiskChartView::Series>(name.back().digitValue() - 1), text);
            break;
        // The cast is unchecked, so DirExportReg has to be a DirectoryEdit in the form.
        case UiProperty::Directory:
            // the prompt shows where no folder is set; a folder set stays (a switch of language
            // never throws the pilot's choice away)
            static_cast<DirectoryEdit*>(form.DirExportReg)->setPrompt(text);
            break;
        // No dialog object is needed: the filter is kept on the window as a property, in the
        // language applied last. Code that wants it must ask for the same property name.
        case UiProperty::Filter:
            window.setProperty("saveFilter", text);
            break;
        }
    }
}

} // namespace voltisk
