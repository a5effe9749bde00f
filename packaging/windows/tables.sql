-- What wixl cannot write into the installer, added by scripts/msi-build.sh with msibuild: the
-- installer's own small interface (a progress window, then an end that offers to start the
-- program). Each statement ends with a semicolon at
-- the end of its line; texts hold no apostrophe (the installer's SQL has no escape for one).

-- The dialogs' fonts. A dialog's size and places are in installer units (a twelfth of the font's
-- height across, an eighth down), so they follow the screen's scale.
CREATE TABLE `TextStyle` (`TextStyle` CHAR(72) NOT NULL, `FaceName` CHAR(32) NOT NULL, `Size` SHORT NOT NULL,
  `Color` LONG, `StyleBits` SHORT PRIMARY KEY `TextStyle`);
INSERT INTO `TextStyle` (`TextStyle`, `FaceName`, `Size`, `StyleBits`) VALUES ('VoltiskText', 'Tahoma', 8, 0);
INSERT INTO `TextStyle` (`TextStyle`, `FaceName`, `Size`, `StyleBits`) VALUES ('VoltiskTitle', 'Tahoma', 11, 1);
INSERT INTO `Property` (`Property`, `Value`) VALUES ('DefaultUIFont', 'VoltiskText');
-- the end offers to start the program, ticked unless the pilot unticks it
INSERT INTO `Property` (`Property`, `Value`) VALUES ('LAUNCHVOLTISK', '1');

CREATE TABLE `Dialog` (`Dialog` CHAR(72) NOT NULL, `HCentering` SHORT NOT NULL, `VCentering` SHORT NOT NULL,
  `Width` SHORT NOT NULL, `Height` SHORT NOT NULL, `Attributes` LONG, `Title` CHAR(128) LOCALIZABLE,
  `Control_First` CHAR(50) NOT NULL, `Control_Default` CHAR(50), `Control_Cancel` CHAR(50) PRIMARY KEY `Dialog`);
CREATE TABLE `Control` (`Dialog_` CHAR(72) NOT NULL, `Control` CHAR(50) NOT NULL, `Type` CHAR(20) NOT NULL,
  `X` SHORT NOT NULL, `Y` SHORT NOT NULL, `Width` SHORT NOT NULL, `Height` SHORT NOT NULL, `Attributes` LONG,
  `Property` CHAR(72), `Text` LONGCHAR LOCALIZABLE, `Control_Next` CHAR(50), `Help` CHAR(50) LOCALIZABLE
  PRIMARY KEY `Dialog_`, `Control`);
CREATE TABLE `ControlEvent` (`Dialog_` CHAR(72) NOT NULL, `Control_` CHAR(50) NOT NULL, `Event` CHAR(50) NOT NULL,
  `Argument` CHAR(255) NOT NULL, `Condition` CHAR(255), `Ordering` SHORT
  PRIMARY KEY `Dialog_`, `Control_`, `Event`, `Argument`, `Condition`);
CREATE TABLE `ControlCondition` (`Dialog_` CHAR(72) NOT NULL, `Control_` CHAR(50) NOT NULL, `Action` CHAR(50) NOT NULL,
  `Condition` CHAR(255) NOT NULL PRIMARY KEY `Dialog_`, `Control_`, `Action`, `Condition`);
CREATE TABLE `EventMapping` (`Dialog_` CHAR(72) NOT NULL, `Control_` CHAR(50) NOT NULL, `Event` CHAR(50) NOT NULL,
  `Attribute` CHAR(50) NOT NULL PRIMARY KEY `Dialog_`, `Control_`, `Event`);
CREATE TABLE `CheckBox` (`Property` CHAR(72) NOT NULL, `Value` CHAR(64) PRIMARY KEY `Property`);
INSERT INTO `CheckBox` (`Property`, `Value`) VALUES ('LAUNCHVOLTISK', '1');


-- The dialogs speak the pilot's language: English by default, French where the user's language
-- is a French one (France, Belgium, Canada, Switzerland, Luxembourg, Monaco).
INSERT INTO `Property` (`Property`, `Value`) VALUES ('VoltiskInstallingText', 'Installing [ProductName] [ProductVersion]');
INSERT INTO `Property` (`Property`, `Value`) VALUES ('VoltiskRemovingText', 'Removing [ProductName] [ProductVersion]');
INSERT INTO `Property` (`Property`, `Value`) VALUES ('VoltiskCancelText', 'Cancel');
INSERT INTO `Property` (`Property`, `Value`) VALUES ('VoltiskQuestionText', 'Stop now? Nothing will be changed.');
INSERT INTO `Property` (`Property`, `Value`) VALUES ('VoltiskStopText', 'Stop');
INSERT INTO `Property` (`Property`, `Value`) VALUES ('VoltiskGoOnText', 'Go on');
INSERT INTO `Property` (`Property`, `Value`) VALUES ('VoltiskInstalledText', '[ProductName] [ProductVersion] is installed');
INSERT INTO `Property` (`Property`, `Value`) VALUES ('VoltiskRemovedText', '[ProductName] [ProductVersion] is removed');
INSERT INTO `Property` (`Property`, `Value`) VALUES ('VoltiskWhereText', 'It is in the Start menu. The companion voltisk-cli runs in any console window opened from now on.');
INSERT INTO `Property` (`Property`, `Value`) VALUES ('VoltiskLaunchText', 'Launch Voltisk');
INSERT INTO `Property` (`Property`, `Value`) VALUES ('VoltiskFinishText', 'Finish');
INSERT INTO `Property` (`Property`, `Value`) VALUES ('VoltiskLeftText', 'Its files, its shortcut and its PATH entry are gone. The reports you saved stay where you saved them.');
INSERT INTO `Property` (`Property`, `Value`) VALUES ('VoltiskNotInstalledText', '[ProductName] [ProductVersion] was not installed');
INSERT INTO `Property` (`Property`, `Value`) VALUES ('VoltiskWrongText', 'Something went wrong; nothing was changed.');
INSERT INTO `Property` (`Property`, `Value`) VALUES ('VoltiskStoppedText', 'Stopped');
INSERT INTO `Property` (`Property`, `Value`) VALUES ('VoltiskNothingText', 'Nothing was changed.');
INSERT INTO `CustomAction` (`Action`, `Type`, `Source`, `Target`) VALUES ('FrenchInstallingText', 51, 'VoltiskInstallingText', 'Installation de [ProductName] [ProductVersion]');
INSERT INTO `InstallUISequence` (`Action`, `Condition`, `Sequence`) VALUES ('FrenchInstallingText', 'UserLanguageID=1036 OR UserLanguageID=2060 OR UserLanguageID=3084 OR UserLanguageID=4108 OR UserLanguageID=5132 OR UserLanguageID=6156', 20);
INSERT INTO `CustomAction` (`Action`, `Type`, `Source`, `Target`) VALUES ('FrenchRemovingText', 51, 'VoltiskRemovingText', 'Suppression de [ProductName] [ProductVersion]');
INSERT INTO `InstallUISequence` (`Action`, `Condition`, `Sequence`) VALUES ('FrenchRemovingText', 'UserLanguageID=1036 OR UserLanguageID=2060 OR UserLanguageID=3084 OR UserLanguageID=4108 OR UserLanguageID=5132 OR UserLanguageID=6156', 21);
INSERT INTO `CustomAction` (`Action`, `Type`, `Source`, `Target`) VALUES ('FrenchCancelText', 51, 'VoltiskCancelText', 'Annuler');
INSERT INTO `InstallUISequence` (`Action`, `Condition`, `Sequence`) VALUES ('FrenchCancelText', 'UserLanguageID=1036 OR UserLanguageID=2060 OR UserLanguageID=3084 OR UserLanguageID=4108 OR UserLanguageID=5132 OR UserLanguageID=6156', 22);
INSERT INTO `CustomAction` (`Action`, `Type`, `Source`, `Target`) VALUES ('FrenchQuestionText', 51, 'VoltiskQuestionText', 'Arrêter maintenant ? Rien ne sera modifié.');
INSERT INTO `InstallUISequence` (`Action`, `Condition`, `Sequence`) VALUES ('FrenchQuestionText', 'UserLanguageID=1036 OR UserLanguageID=2060 OR UserLanguageID=3084 OR UserLanguageID=4108 OR UserLanguageID=5132 OR UserLanguageID=6156', 23);
INSERT INTO `CustomAction` (`Action`, `Type`, `Source`, `Target`) VALUES ('FrenchStopText', 51, 'VoltiskStopText', 'Arrêter');
INSERT INTO `InstallUISequence` (`Action`, `Condition`, `Sequence`) VALUES ('FrenchStopText', 'UserLanguageID=1036 OR UserLanguageID=2060 OR UserLanguageID=3084 OR UserLanguageID=4108 OR UserLanguageID=5132 OR UserLanguageID=6156', 24);
INSERT INTO `CustomAction` (`Action`, `Type`, `Source`, `Target`) VALUES ('FrenchGoOnText', 51, 'VoltiskGoOnText', 'Continuer');
INSERT INTO `InstallUISequence` (`Action`, `Condition`, `Sequence`) VALUES ('FrenchGoOnText', 'UserLanguageID=1036 OR UserLanguageID=2060 OR UserLanguageID=3084 OR UserLanguageID=4108 OR UserLanguageID=5132 OR UserLanguageID=6156', 25);
INSERT INTO `CustomAction` (`Action`, `Type`, `Source`, `Target`) VALUES ('FrenchInstalledText', 51, 'VoltiskInstalledText', '[ProductName] [ProductVersion] est installé');
INSERT INTO `InstallUISequence` (`Action`, `Condition`, `Sequence`) VALUES ('FrenchInstalledText', 'UserLanguageID=1036 OR UserLanguageID=2060 OR UserLanguageID=3084 OR UserLanguageID=4108 OR UserLanguageID=5132 OR UserLanguageID=6156', 26);
INSERT INTO `CustomAction` (`Action`, `Type`, `Source`, `Target`) VALUES ('FrenchRemovedText', 51, 'VoltiskRemovedText', '[ProductName] [ProductVersion] est supprimé');
INSERT INTO `InstallUISequence` (`Action`, `Condition`, `Sequence`) VALUES ('FrenchRemovedText', 'UserLanguageID=1036 OR UserLanguageID=2060 OR UserLanguageID=3084 OR UserLanguageID=4108 OR UserLanguageID=5132 OR UserLanguageID=6156', 27);
INSERT INTO `CustomAction` (`Action`, `Type`, `Source`, `Target`) VALUES ('FrenchWhereText', 51, 'VoltiskWhereText', 'Il est dans le menu Démarrer, et voltisk-cli dans toute console ouverte désormais.');
INSERT INTO `InstallUISequence` (`Action`, `Condition`, `Sequence`) VALUES ('FrenchWhereText', 'UserLanguageID=1036 OR UserLanguageID=2060 OR UserLanguageID=3084 OR UserLanguageID=4108 OR UserLanguageID=5132 OR UserLanguageID=6156', 28);
INSERT INTO `CustomAction` (`Action`, `Type`, `Source`, `Target`) VALUES ('FrenchLaunchText', 51, 'VoltiskLaunchText', 'Lancer Voltisk');
INSERT INTO `InstallUISequence` (`Action`, `Condition`, `Sequence`) VALUES ('FrenchLaunchText', 'UserLanguageID=1036 OR UserLanguageID=2060 OR UserLanguageID=3084 OR UserLanguageID=4108 OR UserLanguageID=5132 OR UserLanguageID=6156', 29);
INSERT INTO `CustomAction` (`Action`, `Type`, `Source`, `Target`) VALUES ('FrenchFinishText', 51, 'VoltiskFinishText', 'Terminer');
INSERT INTO `InstallUISequence` (`Action`, `Condition`, `Sequence`) VALUES ('FrenchFinishText', 'UserLanguageID=1036 OR UserLanguageID=2060 OR UserLanguageID=3084 OR UserLanguageID=4108 OR UserLanguageID=5132 OR UserLanguageID=6156', 30);
INSERT INTO `CustomAction` (`Action`, `Type`, `Source`, `Target`) VALUES ('FrenchLeftText', 51, 'VoltiskLeftText', 'Ses fichiers, son raccourci et son entrée du PATH sont retirés. Vos rapports restent où vous les avez mis.');
INSERT INTO `InstallUISequence` (`Action`, `Condition`, `Sequence`) VALUES ('FrenchLeftText', 'UserLanguageID=1036 OR UserLanguageID=2060 OR UserLanguageID=3084 OR UserLanguageID=4108 OR UserLanguageID=5132 OR UserLanguageID=6156', 31);
INSERT INTO `CustomAction` (`Action`, `Type`, `Source`, `Target`) VALUES ('FrenchNotInstalledText', 51, 'VoltiskNotInstalledText', '[ProductName] [ProductVersion] non installé');
INSERT INTO `InstallUISequence` (`Action`, `Condition`, `Sequence`) VALUES ('FrenchNotInstalledText', 'UserLanguageID=1036 OR UserLanguageID=2060 OR UserLanguageID=3084 OR UserLanguageID=4108 OR UserLanguageID=5132 OR UserLanguageID=6156', 32);
INSERT INTO `CustomAction` (`Action`, `Type`, `Source`, `Target`) VALUES ('FrenchWrongText', 51, 'VoltiskWrongText', 'Un problème est survenu ; rien ne sera changé.');
INSERT INTO `InstallUISequence` (`Action`, `Condition`, `Sequence`) VALUES ('FrenchWrongText', 'UserLanguageID=1036 OR UserLanguageID=2060 OR UserLanguageID=3084 OR UserLanguageID=4108 OR UserLanguageID=5132 OR UserLanguageID=6156', 33);
INSERT INTO `CustomAction` (`Action`, `Type`, `Source`, `Target`) VALUES ('FrenchStoppedText', 51, 'VoltiskStoppedText', 'Arrêté');
INSERT INTO `InstallUISequence` (`Action`, `Condition`, `Sequence`) VALUES ('FrenchStoppedText', 'UserLanguageID=1036 OR UserLanguageID=2060 OR UserLanguageID=3084 OR UserLanguageID=4108 OR UserLanguageID=5132 OR UserLanguageID=6156', 34);
INSERT INTO `CustomAction` (`Action`, `Type`, `Source`, `Target`) VALUES ('FrenchNothingText', 51, 'VoltiskNothingText', 'Rien ne sera changé.');
INSERT INTO `InstallUISequence` (`Action`, `Condition`, `Sequence`) VALUES ('FrenchNothingText', 'UserLanguageID=1036 OR UserLanguageID=2060 OR UserLanguageID=3084 OR UserLanguageID=4108 OR UserLanguageID=5132 OR UserLanguageID=6156', 35);

-- Attributes: dialogs 1 shown, 2 modal, 4 can be minimised; controls 1 shown, 2 enabled,
-- 65536 a progress bar drawn smooth, 131072 no ampersand prefix.

-- While the files go in (or out): what is being done, and how far.
INSERT INTO `Dialog` (`Dialog`, `HCentering`, `VCentering`, `Width`, `Height`, `Attributes`, `Title`,
  `Control_First`, `Control_Default`, `Control_Cancel`)
  VALUES ('VoltiskProgress', 50, 50, 280, 105, 5, '[ProductName] [ProductVersion]', 'Cancel', 'Cancel', 'Cancel');
INSERT INTO `Control` (`Dialog_`, `Control`, `Type`, `X`, `Y`, `Width`, `Height`, `Attributes`, `Text`)
  VALUES ('VoltiskProgress', 'Installing', 'Text', 12, 10, 256, 16, 131075, '{\VoltiskTitle}[VoltiskInstallingText]');
INSERT INTO `Control` (`Dialog_`, `Control`, `Type`, `X`, `Y`, `Width`, `Height`, `Attributes`, `Text`)
  VALUES ('VoltiskProgress', 'Removing', 'Text', 12, 10, 256, 16, 131074, '{\VoltiskTitle}[VoltiskRemovingText]');
INSERT INTO `Control` (`Dialog_`, `Control`, `Type`, `X`, `Y`, `Width`, `Height`, `Attributes`, `Text`)
  VALUES ('VoltiskProgress', 'ActionText', 'Text', 12, 34, 256, 12, 131075, '');
INSERT INTO `Control` (`Dialog_`, `Control`, `Type`, `X`, `Y`, `Width`, `Height`, `Attributes`, `Text`)
  VALUES ('VoltiskProgress', 'ProgressBar', 'ProgressBar', 12, 50, 256, 12, 65537, '');
INSERT INTO `Control` (`Dialog_`, `Control`, `Type`, `X`, `Y`, `Width`, `Height`, `Attributes`, `Text`, `Control_Next`)
  VALUES ('VoltiskProgress', 'Cancel', 'PushButton', 206, 78, 62, 17, 3, '[VoltiskCancelText]', 'Cancel');
INSERT INTO `ControlCondition` (`Dialog_`, `Control_`, `Action`, `Condition`)
  VALUES ('VoltiskProgress', 'Installing', 'Hide', 'REMOVE="ALL"');
INSERT INTO `ControlCondition` (`Dialog_`, `Control_`, `Action`, `Condition`)
  VALUES ('VoltiskProgress', 'Removing', 'Show', 'REMOVE="ALL"');
INSERT INTO `EventMapping` (`Dialog_`, `Control_`, `Event`, `Attribute`) VALUES ('VoltiskProgress', 'ActionText', 'ActionText', 'Text');
INSERT INTO `EventMapping` (`Dialog_`, `Control_`, `Event`, `Attribute`) VALUES ('VoltiskProgress', 'ProgressBar', 'SetProgress', 'Progress');
INSERT INTO `ControlEvent` (`Dialog_`, `Control_`, `Event`, `Argument`, `Condition`, `Ordering`)
  VALUES ('VoltiskProgress', 'Cancel', 'SpawnDialog', 'VoltiskCancel', '1', 1);

-- Cancel asks first; stopping undoes what was done.
INSERT INTO `Dialog` (`Dialog`, `HCentering`, `VCentering`, `Width`, `Height`, `Attributes`, `Title`,
  `Control_First`, `Control_Default`, `Control_Cancel`)
  VALUES ('VoltiskCancel', 50, 50, 220, 70, 7, '[ProductName] [ProductVersion]', 'No', 'No', 'No');
INSERT INTO `Control` (`Dialog_`, `Control`, `Type`, `X`, `Y`, `Width`, `Height`, `Attributes`, `Text`)
  VALUES ('VoltiskCancel', 'Question', 'Text', 12, 10, 196, 24, 131075, '[VoltiskQuestionText]');
INSERT INTO `Control` (`Dialog_`, `Control`, `Type`, `X`, `Y`, `Width`, `Height`, `Attributes`, `Text`, `Control_Next`)
  VALUES ('VoltiskCancel', 'Yes', 'PushButton', 78, 44, 62, 17, 3, '[VoltiskStopText]', 'No');
INSERT INTO `Control` (`Dialog_`, `Control`, `Type`, `X`, `Y`, `Width`, `Height`, `Attributes`, `Text`, `Control_Next`)
  VALUES ('VoltiskCancel', 'No', 'PushButton', 146, 44, 62, 17, 3, '[VoltiskGoOnText]', 'Yes');
INSERT INTO `ControlEvent` (`Dialog_`, `Control_`, `Event`, `Argument`, `Condition`, `Ordering`)
  VALUES ('VoltiskCancel', 'Yes', 'EndDialog', 'Exit', '1', 1);
INSERT INTO `ControlEvent` (`Dialog_`, `Control_`, `Event`, `Argument`, `Condition`, `Ordering`)
  VALUES ('VoltiskCancel', 'No', 'EndDialog', 'Return', '1', 1);

-- The end: where the program is, and the offer to start it (after an installation only).
INSERT INTO `Dialog` (`Dialog`, `HCentering`, `VCentering`, `Width`, `Height`, `Attributes`, `Title`,
  `Control_First`, `Control_Default`, `Control_Cancel`)
  VALUES ('VoltiskEnd', 50, 50, 280, 105, 7, '[ProductName] [ProductVersion]', 'Finish', 'Finish', 'Finish');
INSERT INTO `Control` (`Dialog_`, `Control`, `Type`, `X`, `Y`, `Width`, `Height`, `Attributes`, `Text`)
  VALUES ('VoltiskEnd', 'Installed', 'Text', 12, 10, 256, 16, 131075, '{\VoltiskTitle}[VoltiskInstalledText]');
INSERT INTO `Control` (`Dialog_`, `Control`, `Type`, `X`, `Y`, `Width`, `Height`, `Attributes`, `Text`)
  VALUES ('VoltiskEnd', 'Removed', 'Text', 12, 10, 256, 16, 131074, '{\VoltiskTitle}[VoltiskRemovedText]');
INSERT INTO `Control` (`Dialog_`, `Control`, `Type`, `X`, `Y`, `Width`, `Height`, `Attributes`, `Text`)
  VALUES ('VoltiskEnd', 'Where', 'Text', 12, 30, 256, 26, 131075, '[VoltiskWhereText]');
INSERT INTO `Control` (`Dialog_`, `Control`, `Type`, `X`, `Y`, `Width`, `Height`, `Attributes`, `Property`, `Text`, `Control_Next`)
  VALUES ('VoltiskEnd', 'Launch', 'CheckBox', 12, 60, 180, 12, 3, 'LAUNCHVOLTISK', '[VoltiskLaunchText]', 'Finish');
INSERT INTO `Control` (`Dialog_`, `Control`, `Type`, `X`, `Y`, `Width`, `Height`, `Attributes`, `Text`, `Control_Next`)
  VALUES ('VoltiskEnd', 'Finish', 'PushButton', 206, 78, 62, 17, 3, '[VoltiskFinishText]', 'Launch');
INSERT INTO `Control` (`Dialog_`, `Control`, `Type`, `X`, `Y`, `Width`, `Height`, `Attributes`, `Text`)
  VALUES ('VoltiskEnd', 'Left', 'Text', 12, 30, 256, 26, 131074, '[VoltiskLeftText]');
INSERT INTO `ControlCondition` (`Dialog_`, `Control_`, `Action`, `Condition`) VALUES ('VoltiskEnd', 'Installed', 'Hide', 'REMOVE="ALL"');
INSERT INTO `ControlCondition` (`Dialog_`, `Control_`, `Action`, `Condition`) VALUES ('VoltiskEnd', 'Left', 'Show', 'REMOVE="ALL"');
INSERT INTO `ControlCondition` (`Dialog_`, `Control_`, `Action`, `Condition`) VALUES ('VoltiskEnd', 'Removed', 'Show', 'REMOVE="ALL"');
INSERT INTO `ControlCondition` (`Dialog_`, `Control_`, `Action`, `Condition`) VALUES ('VoltiskEnd', 'Where', 'Hide', 'REMOVE="ALL"');
INSERT INTO `ControlCondition` (`Dialog_`, `Control_`, `Action`, `Condition`) VALUES ('VoltiskEnd', 'Launch', 'Hide', 'REMOVE="ALL"');
INSERT INTO `ControlEvent` (`Dialog_`, `Control_`, `Event`, `Argument`, `Condition`, `Ordering`)
  VALUES ('VoltiskEnd', 'Finish', 'DoAction', 'LaunchVoltisk', 'LAUNCHVOLTISK = 1 AND NOT (REMOVE="ALL")', 1);
INSERT INTO `ControlEvent` (`Dialog_`, `Control_`, `Event`, `Argument`, `Condition`, `Ordering`)
  VALUES ('VoltiskEnd', 'Finish', 'EndDialog', 'Return', '1', 2);

-- A failure, and a stop by the pilot: nothing was changed.
INSERT INTO `Dialog` (`Dialog`, `HCentering`, `VCentering`, `Width`, `Height`, `Attributes`, `Title`,
  `Control_First`, `Control_Default`, `Control_Cancel`)
  VALUES ('VoltiskFailed', 50, 50, 280, 85, 7, '[ProductName] [ProductVersion]', 'Finish', 'Finish', 'Finish');
INSERT INTO `Control` (`Dialog_`, `Control`, `Type`, `X`, `Y`, `Width`, `Height`, `Attributes`, `Text`)
  VALUES ('VoltiskFailed', 'Title', 'Text', 12, 10, 256, 16, 131075, '{\VoltiskTitle}[VoltiskNotInstalledText]');
INSERT INTO `Control` (`Dialog_`, `Control`, `Type`, `X`, `Y`, `Width`, `Height`, `Attributes`, `Text`)
  VALUES ('VoltiskFailed', 'Body', 'Text', 12, 30, 256, 20, 131075, '[VoltiskWrongText]');
INSERT INTO `Control` (`Dialog_`, `Control`, `Type`, `X`, `Y`, `Width`, `Height`, `Attributes`, `Text`, `Control_Next`)
  VALUES ('VoltiskFailed', 'Finish', 'PushButton', 206, 58, 62, 17, 3, '[VoltiskFinishText]', 'Finish');
INSERT INTO `ControlEvent` (`Dialog_`, `Control_`, `Event`, `Argument`, `Condition`, `Ordering`)
  VALUES ('VoltiskFailed', 'Finish', 'EndDialog', 'Exit', '1', 1);
INSERT INTO `Dialog` (`Dialog`, `HCentering`, `VCentering`, `Width`, `Height`, `Attributes`, `Title`,
  `Control_First`, `Control_Default`, `Control_Cancel`)
  VALUES ('VoltiskStopped', 50, 50, 280, 85, 7, '[ProductName] [ProductVersion]', 'Finish', 'Finish', 'Finish');
INSERT INTO `Control` (`Dialog_`, `Control`, `Type`, `X`, `Y`, `Width`, `Height`, `Attributes`, `Text`)
  VALUES ('VoltiskStopped', 'Title', 'Text', 12, 10, 256, 16, 131075, '{\VoltiskTitle}[VoltiskStoppedText]');
INSERT INTO `Control` (`Dialog_`, `Control`, `Type`, `X`, `Y`, `Width`, `Height`, `Attributes`, `Text`)
  VALUES ('VoltiskStopped', 'Body', 'Text', 12, 30, 256, 20, 131075, '[VoltiskNothingText]');
INSERT INTO `Control` (`Dialog_`, `Control`, `Type`, `X`, `Y`, `Width`, `Height`, `Attributes`, `Text`, `Control_Next`)
  VALUES ('VoltiskStopped', 'Finish', 'PushButton', 206, 58, 62, 17, 3, '[VoltiskFinishText]', 'Finish');
INSERT INTO `ControlEvent` (`Dialog_`, `Control_`, `Event`, `Argument`, `Condition`, `Ordering`)
  VALUES ('VoltiskStopped', 'Finish', 'EndDialog', 'Exit', '1', 1);

-- When each is shown: the progress before the work, the others at its end (-1 success, -2 stopped
-- by the pilot, -3 failed). Without a full interface (msiexec /qn, /qb) none of them is.
INSERT INTO `InstallUISequence` (`Action`, `Sequence`) VALUES ('VoltiskProgress', 1299);
INSERT INTO `InstallUISequence` (`Action`, `Sequence`) VALUES ('VoltiskEnd', -1);
INSERT INTO `InstallUISequence` (`Action`, `Sequence`) VALUES ('VoltiskStopped', -2);
INSERT INTO `InstallUISequence` (`Action`, `Sequence`) VALUES ('VoltiskFailed', -3);
