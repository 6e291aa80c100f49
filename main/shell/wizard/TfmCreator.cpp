/*
 * Builds a modal nine-page wizard in a QStackedWidget, with Previous, Next/Finish and Help
 * buttons. Checking a profile radio in the Profiles group runs ChangeSet. ChangeSet sets every
 * option, the model edits, the filter length and the spectral file from that profile, and greys
 * the options the profile marks. The constructor checks the default profile, so this happens
 * before the dialog first shows. On the profile page with "Modify selected profile" unchecked,
 * Finish accepts at once. done() runs FormClose, which records the marker set and model files in
 * fields that the apply code reads afterwards.
 */
#include "main/shell/wizard/TfmCreator.h"

#include "graph/OrvGraph.h"
#include "graph/OrvLineSeries.h"
#include "main/core/manual/ManualOpener.h"
#include "main/core/ui/NumberEdit.h"
#include "main/shell/MainIcons.h"
#include "main/shell/preferences/ModelPicture.h"
#include "main/core/preferences/CreatorProfiles.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// Explanation labels are named after their option.
QString LabelOf(const QString& AOption) { return AOption + QStringLiteral("Label"); }

QVBoxLayout* PageLayout(QWidget* APage) {
    auto* layout = new QVBoxLayout(APage);
    layout->setContentsMargins(16, 12, 16, 8);
    layout->setSpacing(4);
    return layout;
}

} // namespace

// The connects come after the page builders because the builders create ModifySettings,
// ChooseDefaults and the other connected controls.
TfmCreator::TfmCreator(QWidget* AOwner) : QDialog(AOwner) {
    setObjectName(QStringLiteral("fmCreator"));
    setModal(true);
    setWindowIcon(MainIconSet(MainIcon::Welcome));

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto* body = new QHBoxLayout;
    body->setSpacing(0);
    outer->addLayout(body, 1);

    // The picture strip: the program's sign on a band of colour.
    auto* strip = new QLabel(this);
    strip->setObjectName(QStringLiteral("Image1"));
    strip->setFixedWidth(120);
    strip->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    strip->setPixmap(MainIconSet(MainIcon::Welcome).pixmap(64, 64));
    strip->setContentsMargins(0, 24, 0, 0);
    strip->setAutoFillBackground(true);
    strip->setStyleSheet(QStringLiteral("QLabel#Image1 { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, "
                                        "stop:0 #1f4e79, stop:1 #9dc3e6); }"));
    body->addWidget(strip);

    PControl = new QStackedWidget(this);
    PControl->setObjectName(QStringLiteral("PControl"));
    body->addWidget(PControl, 1);
    // Both groups exist before the pages are built, because BuildProfilePage and BuildMarkerPage
    // add their radios to them.
    Profiles = new QButtonGroup(this);
    MarkerSets = new QButtonGroup(this);
    // The order here fixes the page indices: index 1 is the profile page, which RightClick and
    // PControlChange test for, and the closing page must be last.
    for (QWidget* page : {BuildWelcomePage(), BuildProfilePage(), BuildNamePage(), BuildModulesPage(),
                          BuildMarkerPage(), BuildModelPage(), BuildProcessingPage(), BuildCoordinatePage(),
                          BuildClosingPage()})
        PControl->addWidget(page);

    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    outer->addWidget(line);
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(12, 8, 12, 10);
    Left = new QPushButton(QStringLiteral("<< Previous"), this);
    Left->setObjectName(QStringLiteral("Left"));
    Right = new QPushButton(QStringLiteral("Next >>"), this);
    Right->setObjectName(QStringLiteral("Right"));
    // Being the default button, Right takes the Enter key.
    Right->setDefault(true);
    Button1 = new QPushButton(QStringLiteral("Help"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    for (QPushButton* b : {Left, Right, Button1}) b->setMinimumWidth(100);
    buttons->addStretch(1);
    buttons->addWidget(Left);
    buttons->addWidget(Right);
    buttons->addSpacing(16);
    buttons->addWidget(Button1);
    outer->addLayout(buttons);

    connect(Left, &QPushButton::clicked, this, &TfmCreator::LeftClick);
    connect(Right, &QPushButton::clicked, this, &TfmCreator::RightClick);
    connect(Button1, &QPushButton::clicked, this, [] { Tavo::OpenManualAt("cw01"); });
    // Toggling the box while on the profile page switches the Right button between Finish and
    // Next.
    connect(ModifySettings, &QCheckBox::toggled, this, &TfmCreator::PControlChange);
    // buttonToggled fires for the button losing the check as well; filtering on AChecked runs
    // ChangeSet once per switch.
    connect(Profiles, &QButtonGroup::buttonToggled, this, [this](QAbstractButton*, bool AChecked) {
        if (AChecked) ChangeSet();
    });
    connect(MarkerSets, &QButtonGroup::buttonToggled, this, [this](QAbstractButton*, bool AChecked) {
        if (AChecked) MarkerTomoClick();
    });
    connect(ChooseDefaults, &QCheckBox::toggled, this, &TfmCreator::ChooseDefaultsClick);
    connect(ChooseDefaults2, &QCheckBox::toggled, this, &TfmCreator::ChooseDefaults2Click);
    // Each reverse box redraws the axis diagram, including when SetModelDefaults sets the boxes
    // from a profile.
    for (QCheckBox* box : {ReverseOrientation, ReverseX, ReverseY})
        connect(box, &QCheckBox::toggled, this, &TfmCreator::UpdateSystem);

    setFixedSize(738, 591);
    PControl->setCurrentIndex(0);
    // The profile the wizard opens with.
    Find<QAbstractButton>(Tavo::DefaultCreatorProfile)->setChecked(true);
    // The check above has already run ChangeSet through the Profiles connection; this call sets
    // the title and buttons for page 0.
    PControlChange();
}

// ---------------------------------------------------------------------------------------------
// Pages
// ---------------------------------------------------------------------------------------------

QLabel* TfmCreator::Text(QWidget* AParent, const char* AName, const QString& ACaption, bool AHeading) {
    // A heading is bold at 1.3 times the label's point size, so 10 pt becomes 13 pt.
    auto* label = new QLabel(ACaption, AParent);
    label->setObjectName(QLatin1String(AName));
    label->setWordWrap(true);
    if (AHeading) {
        QFont font = label->font();
        font.setBold(true);
        font.setPointSizeF(font.pointSizeF() * 1.3);
        label->setFont(font);
        label->setContentsMargins(0, 0, 0, 6);
    }
    return label;
}

QCheckBox* TfmCreator::Check(QWidget* AParent, const char* AName, const QString& ACaption) {
    auto* box = new QCheckBox(ACaption, AParent);
    box->setObjectName(QLatin1String(AName));
    return box;
}

// The explanation label is renamed to the option's name plus "Label", for example "IgnoreAOI"
// gives "IgnoreAOILabel". ColourOption looks up that name to grey the label together with its
// option.
void TfmCreator::AddOption(QVBoxLayout* ALayout, QAbstractButton* AOption, const QString& AExplanation) {
    ALayout->addWidget(AOption);
    // The label's parent is the option's page, so Control finds it from the dialog.
    QLabel* label = Text(AOption->parentWidget(), "", AExplanation);
    label->setObjectName(LabelOf(AOption->objectName()));
    label->setContentsMargins(22, 0, 0, 6);
    ALayout->addWidget(label);
}

QWidget* TfmCreator::BuildWelcomePage() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("TabSheet6"));
    auto* layout = PageLayout(page);
    layout->addStretch(1);
    auto* icon = new QLabel(page);
    icon->setObjectName(QStringLiteral("Image2"));
    icon->setPixmap(MainIconSet(MainIcon::Welcome).pixmap(48, 48));
    icon->setAlignment(Qt::AlignHCenter);
    layout->addWidget(icon);
    QLabel* welcome = Text(page, "Label1",
                           QStringLiteral("Welcome to TAVO! This creator will help you to configure the application "
                                          "according to your personal preferences."),
                           true);
    welcome->setAlignment(Qt::AlignHCenter);
    layout->addWidget(welcome);
    layout->addStretch(2);
    return page;
}

QWidget* TfmCreator::BuildProfilePage() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("TabSheet4"));
    auto* layout = PageLayout(page);
    layout->addWidget(Text(page, "Label30", QStringLiteral("Predefined profiles"), true));
    layout->addWidget(Text(page, "Label16",
                           QStringLiteral("List of basic profiles. Choose one of them if you are not able to find a "
                                          "suitable profile in the extended list below.")));
    // The extended heading goes in once, before the first non-basic profile. Any profile listed
    // after that one appears under the heading, even a basic one.
    bool extendedHeading = false;
    for (const Tavo::CreatorProfile& profile : Tavo::CreatorProfiles()) {
        if (!profile.Basic && !extendedHeading) {
            extendedHeading = true;
            layout->addSpacing(6);
            layout->addWidget(
                Text(page, "Label17", QStringLiteral("Aditional list of profiles adjusted to the specific velocity model.")));
        }
        auto* radio = new QRadioButton(QString::fromUtf8(profile.Caption), page);
        // CheckedProfile passes this name to FindCreatorProfile, and DefaultCreatorProfile must
        // match one of these names.
        radio->setObjectName(QLatin1String(profile.Radio));
        if (!profile.Basic) radio->setContentsMargins(12, 0, 0, 0);
        Profiles->addButton(radio);
        layout->addWidget(radio);
    }
    layout->addSpacing(10);
    ModifySettings = Check(page, "ModifySettings", QStringLiteral("Modify selected profile"));
    layout->addWidget(ModifySettings);
    FeatureAutoUpdate = Check(page, "FeatureAutoUpdate", QStringLiteral("Automatic updates module"));
    AddOption(layout, FeatureAutoUpdate,
              QStringLiteral("Check this option if you want automatically update your program using the internet "
                             "connection."));
    layout->addStretch(1);
    return page;
}

QWidget* TfmCreator::BuildNamePage() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("Second"));
    auto* layout = PageLayout(page);
    layout->addWidget(Text(page, "Label27", QStringLiteral("Basic preferences"), true));
    auto* row = new QHBoxLayout;
    row->addWidget(Text(page, "Label2", QStringLiteral("User name")));
    // The text goes to the "DefaultOperator" setting.
    Name = new QLineEdit(QStringLiteral("Default"), page);
    Name->setObjectName(QStringLiteral("Name"));
    row->addWidget(Name, 1);
    layout->addLayout(row);
    layout->addStretch(1);
    return page;
}

QWidget* TfmCreator::BuildModulesPage() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("TabSheet1"));
    auto* layout = PageLayout(page);
    layout->addWidget(Text(page, "Label3", QStringLiteral("Additional modules"), true));
    layout->addWidget(Text(page, "Label28",
                           QStringLiteral("Below one can find a list of optional modules. Checking any option will "
                                          "result in changes in the user interface and increase of complexity of the "
                                          "program. You can always turn on any module later on")));
    layout->addSpacing(8);
    FeatureTomography = Check(page, "FeatureTomography", QStringLiteral("1D raytracing model module"));
    AddOption(layout, FeatureTomography,
              QStringLiteral("Check this option if you plan to use your own 1D raytracing model in moment tensor "
                             "calculations. "));
    FeatureSpectralAnalysis = Check(page, "FeatureSpectralAnalysis", QStringLiteral("Spectral analysis module"));
    AddOption(layout, FeatureSpectralAnalysis,
              QStringLiteral("Use this feature to calculate spectral parameters using the FFT transform. The module "
                             "gives the possibility to estimate seismic moment, corner frequency, radiated energy and "
                             "other source parameters."));
    layout->addStretch(1);
    layout->addWidget(Text(page, "Label7", QStringLiteral("Changing greyed options is not recommended for the profile "
                                                          "you have chosen at the beginning.")));
    return page;
}

QWidget* TfmCreator::BuildMarkerPage() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("TabSheet3"));
    auto* layout = PageLayout(page);
    layout->addWidget(Text(page, "Label12", QStringLiteral("Marker sets"), true));
    for (const Tavo::CreatorMarkerSet& set : Tavo::CreatorMarkerSets()) {
        auto* radio = new QRadioButton(QLatin1String(set.Caption), page);
        // FormClose finds each set's radio by this name, and MarkerTomoClick expects one of them
        // to be named "MarkerTomo".
        radio->setObjectName(QLatin1String(set.Radio));
        MarkerSets->addButton(radio);
        AddOption(layout, radio, QLatin1String(set.Explanation));
    }
    TomoModel = new QComboBox(page);
    TomoModel->setObjectName(QStringLiteral("TomoModel"));
    for (const char* item : Tavo::CreatorTomoModelItems) TomoModel->addItem(QLatin1String(item));
    // No item is selected until ChangeSet sets the profile's index.
    TomoModel->setCurrentIndex(-1);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(22, 0, 0, 0);
    row->addWidget(TomoModel);
    row->addStretch(1);
    layout->addLayout(row);
    layout->addStretch(1);
    layout->addWidget(Text(page, "Label13", QStringLiteral("Changing greyed options is not recommended for the profile "
                                                           "you have chosen at the beginning.")));
    return page;
}

QLineEdit* TfmCreator::ModelEdit(QWidget* AParent, const char* AName) {
    auto* edit = new QLineEdit(AParent);
    edit->setObjectName(QLatin1String(AName));
    // Integer edits: the exit check keeps the whole part of a number.
    edit->setProperty(NumberEditTagProperty, 1);
    BindNumberEdit(edit);
    edit->setMaximumWidth(90);
    return edit;
}

QWidget* TfmCreator::BuildModelPage() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("Fourth"));
    auto* layout = PageLayout(page);
    layout->addWidget(Text(page, "Label8", QStringLiteral("Parameters for the simplified velocity model"), true));
    layout->addWidget(Text(page, "Label29",
                           QStringLiteral("Below are the default parameters for markers which use the simple velocity "
                                          "model. You can always change any value later on during program execution.")));
    ChooseDefaults = Check(page, "ChooseDefaults", QStringLiteral("Choose default settings according to the selected "
                                                                  "profile"));
    // Checked from the start, so the model edits stay disabled and hold the profile's values until
    // the user unchecks it.
    ChooseDefaults->setChecked(true);
    layout->addWidget(ChooseDefaults);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    // Every caption in the grid joins FModelGroup, so ChooseDefaultsClick enables or disables it
    // together with the edits.
    auto label = [this, page](const char* AName, const char* ACaption) {
        QLabel* l = Text(page, AName, QString::fromUtf8(ACaption));
        l->setWordWrap(false);
        FModelGroup.push_back(l);
        return l;
    };
    QLabel* heading = label("Label15", "Simple velocity model");
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    grid->addWidget(heading, 0, 0, 1, 6);
    dp = ModelEdit(page, "dp");
    dd = ModelEdit(page, "dd");
    Density = ModelEdit(page, "Density");
    grid->addWidget(label("Label43", "Model plunge:"), 1, 0);
    grid->addWidget(dp, 1, 1);
    grid->addWidget(label("Label44", "Model plunge direction:"), 1, 2);
    grid->addWidget(dd, 1, 3);
    grid->addWidget(label("DensityLabel", "Gęstosc Osrodka:"), 1, 4);
    grid->addWidget(Density, 1, 5);
    V = ModelEdit(page, "V");
    Va = ModelEdit(page, "Va");
    Vb = ModelEdit(page, "Vb");
    AdditionalVADistance = ModelEdit(page, "AdditionalVADistance");
    AdditionalVBDistance = ModelEdit(page, "AdditionalVBDistance");
    aa = ModelEdit(page, "aa");
    bb = ModelEdit(page, "bb");
    grid->addWidget(label("Label11", "Direct wave"), 2, 0);
    grid->addWidget(label("Label31", "Velocity:"), 2, 2);
    grid->addWidget(V, 2, 3);
    grid->addWidget(label("Label9", "Wave refracted from top"), 3, 0);
    grid->addWidget(label("Label32", "Velocity:"), 3, 2);
    grid->addWidget(Va, 3, 3);
    QLabel* addA = label("AdditionalVADistance1", "Additional raypath:");
    QLabel* angleA = label("Label41", "Takeoff angle:");
    grid->addWidget(addA, 3, 4);
    grid->addWidget(AdditionalVADistance, 3, 5);
    grid->addWidget(label("Label10", "Wave refracted from bottom"), 4, 0);
    grid->addWidget(label("Label33", "Velocity:"), 4, 2);
    grid->addWidget(Vb, 4, 3);
    QLabel* addB = label("AdditionalVADistance2", "Additional raypath:");
    QLabel* angleB = label("Label45", "Takeoff angle:");
    grid->addWidget(addB, 4, 4);
    grid->addWidget(AdditionalVBDistance, 4, 5);
    grid->addWidget(angleA, 5, 0);
    grid->addWidget(aa, 5, 1);
    grid->addWidget(angleB, 5, 2);
    grid->addWidget(bb, 5, 3);
    // The ray details belong to the preferences; the wizard keeps them only as the profile sets them.
    for (QWidget* hidden : std::initializer_list<QWidget*>{addA, addB, angleA, angleB, AdditionalVADistance,
                                                           AdditionalVBDistance, aa, bb})
        hidden->hide();
    // The empty seventh column takes the spare width and keeps the six used columns packed to the
    // left.
    grid->setColumnStretch(6, 1);
    layout->addLayout(grid);
    // The hidden edits are in the group too; enabling them does not show them.
    for (QLineEdit* edit : {dp, dd, Density, V, Va, Vb, AdditionalVADistance, AdditionalVBDistance, aa, bb})
        FModelGroup.push_back(edit);
    layout->addSpacing(6);
    auto* picture = new ModelPicture(page);
    picture->setObjectName(QStringLiteral("Image3"));
    picture->setFixedHeight(150);
    layout->addWidget(picture);
    layout->addStretch(1);
    return page;
}

QWidget* TfmCreator::BuildProcessingPage() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("First"));
    auto* layout = PageLayout(page);
    layout->addWidget(Text(page, "Label61", QStringLiteral("Signal processing"), true));
    auto* row = new QHBoxLayout;
    RemoveMean = Check(page, "RemoveMean", QStringLiteral("Remove mean"));
    RemoveTrend = Check(page, "RemoveTrend", QStringLiteral("Remove linear trend"));
    MovingAverageFilter = Check(page, "MovingAverageFilter", QStringLiteral("Moving average filter"));
    for (QCheckBox* box : {RemoveMean, RemoveTrend, MovingAverageFilter}) row->addWidget(box);
    row->addStretch(1);
    layout->addLayout(row);
    auto* filter = new QHBoxLayout;
    filter->setContentsMargins(22, 0, 0, 0);
    QLabel* lengthLabel = Text(page, "MAvFilterLengthLabel1", QStringLiteral("Default filter length:"));
    lengthLabel->setWordWrap(false);
    filter->addWidget(lengthLabel);
    MAvFilterLength = new QSpinBox(page);
    MAvFilterLength->setObjectName(QStringLiteral("MAvFilterLength"));
    // QSpinBox clamps any set value into 5..500, so a profile length of 3 would become 5.
    MAvFilterLength->setRange(5, 500);
    MAvFilterLength->setSingleStep(5);
    MAvFilterLength->setValue(Tavo::CreatorStartFilterLength);
    // Changed through its arrows only.
    if (auto* edit = MAvFilterLength->findChild<QLineEdit*>()) edit->setReadOnly(true);
    filter->addWidget(MAvFilterLength);
    filter->addWidget(Text(page, "MAvFilterLengthLabel2", QStringLiteral("[ Samples ]")));
    filter->addStretch(1);
    layout->addLayout(filter);
    layout->addSpacing(8);
    layout->addWidget(Text(page, "Label81", QStringLiteral("Preparation for the seismic moment tensor inversion"), true));
    IgnoreAOI = Check(page, "IgnoreAOI", QStringLiteral("Ignore angle of incidence"));
    AddOption(layout, IgnoreAOI,
              QStringLiteral("Recorded value of first P-wave amplitude will be not corrected for incident angle. Use "
                             "this feature only if you expect almost perpendicular P-wave incident angles to vertical "
                             "sensors when isotropic model is used. Note that this feature may seriously affect moment "
                             "tensor solution"));
    // The apply step stores this box under the "JacknifeTest" key.
    StationTest = Check(page, "StationTest", QStringLiteral("Test wpływu stacji"));
    AddOption(layout, StationTest,
              QStringLiteral("Dodatkowy test wykonywany podczas inwersji tensora momentu sejsmicznego umożliwiający "
                             "sprawdzenie które dane wejściowe wpływają w największy sposób na rozwiązanie tensora. "));
    DepthTest = Check(page, "DepthTest", QStringLiteral("Test wpływu głębokości"));
    AddOption(layout, DepthTest,
              QStringLiteral("Dodatkowy test wykonywany podczas inwersji tensora momentu sejsmicznego automatycznie "
                             "obliczający mechanizm zjawiska dla określonego zakresu głębokości wstrząsu. Pozwala na "
                             "sprawdzenie jak głębokość zjawisk wpływa na jakość rozwiązania tensora"));
    SuppressHighAOI = Check(page, "SuppressHighAOI", QStringLiteral("Tłumienie wysokich kątów wejścia fali"));
    AddOption(layout, SuppressHighAOI,
              QStringLiteral("Wytłumia poprawkę amplitud dla dużych kątów wejścia fali do sejsmometru."));
    layout->addStretch(1);
    layout->addWidget(Text(page, "Label19", QStringLiteral("Changing greyed options is not recommended for the profile "
                                                           "you have chosen at the beginning.")));
    return page;
}

QWidget* TfmCreator::BuildCoordinatePage() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("TabSheet5"));
    auto* layout = PageLayout(page);
    layout->addWidget(Text(page, "Label14", QStringLiteral("Coordinate system"), true));
    layout->addWidget(Text(page, "Label18",
                           QStringLiteral("The coordinate system is used to relate the location of earthquake and "
                                          "graphical visualization of the seismic moment tensor with sesimic network "
                                          "used in calculations.")));
    ChooseDefaults2 = Check(page, "ChooseDefaults2", QStringLiteral("Choose default settings according to the selected "
                                                                    "profile"));
    // Checked from the start, so the three reverse boxes are disabled and follow the profile.
    ChooseDefaults2->setChecked(true);
    layout->addWidget(ChooseDefaults2);
    auto* row = new QHBoxLayout;
    auto* boxes = new QVBoxLayout;
    ReverseOrientation = Check(page, "ReverseOrientation", QStringLiteral("Reverse axis orientation"));
    ReverseX = Check(page, "ReverseX", QStringLiteral("Reverse direction of horizontal axis"));
    ReverseY = Check(page, "ReverseY", QStringLiteral("Reverse direction of vertical axis"));
    for (QCheckBox* box : {ReverseOrientation, ReverseX, ReverseY}) boxes->addWidget(box);
    boxes->addStretch(1);
    row->addLayout(boxes);
    Graph = new Orvanda::TOrvGraph(page);
    Graph->setObjectName(QStringLiteral("Graph"));
    Graph->setFixedSize(320, 320);
    // Both axes are fixed to 0..1, so DrawCoordinateArrows can place points in those units over
    // the whole plot.
    for (Orvanda::TOrvAxis* axis : {Graph->AxisLeft(), Graph->AxisBottom()}) {
        axis->SetAuto(false);
        axis->SetAxis(0, 1);
        axis->SetFormatString("0.0");
        axis->SetShowCaption(true);
    }
    row->addWidget(Graph, 0, Qt::AlignTop);
    layout->addLayout(row);
    layout->addStretch(1);
    return page;
}

QWidget* TfmCreator::BuildClosingPage() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("TabSheet2"));
    auto* layout = PageLayout(page);
    layout->addStretch(1);
    layout->addWidget(
        Text(page, "Label4", QStringLiteral("Pressing ''Finish'' button will finalize the configuration procedure.")));
    layout->addWidget(
        Text(page, "Label5", QStringLiteral("Right now you can change any setting by pressing the ''Previous'' button.")));
    layout->addSpacing(12);
    layout->addWidget(Text(page, "Label6", QStringLiteral("We wish you a pleasant work with Tavo."), true));
    layout->addStretch(2);
    return page;
}

// findChild searches the whole widget tree and answers null for an unknown name; MarkOption
// ignores null.
QWidget* TfmCreator::Control(const QString& AName) const { return findChild<QWidget*>(AName); }

// ---------------------------------------------------------------------------------------------
// Profiles and the look of recommended options
// ---------------------------------------------------------------------------------------------

QColor TfmCreator::NormalColour() const { return palette().color(QPalette::Active, QPalette::WindowText); }
// A grey option stays enabled: it only borrows the Disabled text colour, so it can still be
// clicked but looks like one to leave alone.
QColor TfmCreator::GreyColour() const { return palette().color(QPalette::Disabled, QPalette::WindowText); }

QColor TfmCreator::OptionColour(const QWidget* AControl) {
    const QPalette::ColorRole role = qobject_cast<const QSpinBox*>(AControl) ? QPalette::Text : QPalette::WindowText;
    return AControl->palette().color(QPalette::Active, role);
}

// Colours the Active and Inactive groups so the look holds when the dialog loses focus, and covers
// the roles that labels, buttons and edit text draw with. The Disabled group is left alone.
void TfmCreator::MarkOption(QWidget* AControl, bool AGrey) {
    if (!AControl) return;
    const QColor colour = AGrey ? GreyColour() : NormalColour();
    QPalette palette = AControl->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
            palette.setColor(group, role, colour);
    AControl->setPalette(palette);
}

void TfmCreator::SetOption(QAbstractButton* AOption, bool AChecked, bool AGrey) {
    // A radio button of a group is set by checking another one.
    if (AChecked || !AOption->autoExclusive()) AOption->setChecked(AChecked);
    MarkOption(AOption, AGrey);
}

// The profile decides greyness by the option's object name, and the option's explanation label
// gets the same colour.
void TfmCreator::ColourOption(const Tavo::CreatorProfile& AProfile, QAbstractButton* AOption, bool AChecked) {
    const bool grey = AProfile.IsGrey(AOption->objectName().toStdString());
    SetOption(AOption, AChecked, grey);
    MarkOption(Control(LabelOf(AOption->objectName())), grey);
}

const Tavo::CreatorProfile* TfmCreator::CheckedProfile() const {
    QAbstractButton* checked = Profiles->checkedButton();
    // Null when no profile is checked or when FindCreatorProfile finds none for the radio's name.
    return checked ? Tavo::FindCreatorProfile(checked->objectName().toStdString()) : nullptr;
}

void TfmCreator::SetModelDefaults(const Tavo::CreatorProfile& AProfile) {
    ReverseOrientation->setChecked(AProfile.ReverseOrientation);
    ReverseX->setChecked(AProfile.ReverseX);
    ReverseY->setChecked(AProfile.ReverseY);
    const std::pair<QLineEdit*, int> values[] = {
        {dp, AProfile.dp}, {dd, AProfile.dd}, {V, AProfile.V}, {Va, AProfile.Va}, {Vb, AProfile.Vb},
        {AdditionalVADistance, AProfile.AdditionalVADistance}, {AdditionalVBDistance, AProfile.AdditionalVBDistance},
        {aa, AProfile.aa}, {bb, AProfile.bb}, {Density, AProfile.Density}};
    // Each value is written as integer text, so 45 becomes "45". This happens even when
    // ChooseDefaults is unchecked, so switching profiles overwrites the user's edits.
    for (const auto& [edit, value] : values) edit->setText(QString::number(value));
}

void TfmCreator::ChangeSet() {
    const Tavo::CreatorProfile* profile = CheckedProfile();
    // With no profile checked, the pages keep what they show.
    if (!profile) return;
    const Tavo::CreatorProfile& p = *profile;
    ColourOption(p, FeatureTomography, p.FeatureTomography);
    ColourOption(p, FeatureSpectralAnalysis, p.FeatureSpectralAnalysis);
    ColourOption(p, FeatureAutoUpdate, p.FeatureAutoUpdate);
    // The set named by the profile is checked. If it names no set, SetOption unchecks nothing, so
    // the earlier choice stays.
    for (QAbstractButton* set : MarkerSets->buttons())
        ColourOption(p, set, set->objectName() == QLatin1String(p.MarkerSet));
    ColourOption(p, RemoveMean, p.RemoveMean);
    ColourOption(p, RemoveTrend, p.RemoveTrend);
    ColourOption(p, MovingAverageFilter, p.MovingAverageFilter);
    ColourOption(p, IgnoreAOI, p.IgnoreAOI);
    ColourOption(p, StationTest, p.StationTest);
    ColourOption(p, DepthTest, p.DepthTest);
    ColourOption(p, SuppressHighAOI, p.SuppressHighAOI);
    // The filter length and its labels follow the filter.
    const bool filterGrey = p.IsGrey("MovingAverageFilter");
    for (const char* name : {"MAvFilterLength", "MAvFilterLengthLabel1", "MAvFilterLengthLabel2"})
        MarkOption(Control(QLatin1String(name)), filterGrey);
    // An index of -1 clears the selection in the list.
    TomoModel->setCurrentIndex(p.TomoModel);
    SetModelDefaults(p);
    // A profile length of 0 or less keeps the current length.
    if (p.MAvFilterLength > 0) MAvFilterLength->setValue(p.MAvFilterLength);
    // A profile without a spectral file leaves in place the one set by a profile checked earlier.
    if (p.SpectralFile) SpectralSettingsFile = QLatin1String(p.SpectralFile);
}

// ---------------------------------------------------------------------------------------------
// Navigation, enabled states, the axis diagram
// ---------------------------------------------------------------------------------------------

void TfmCreator::PControlChange() {
    const int page = PControl->currentIndex();
    Left->setText(QStringLiteral("<< Previous"));
    Left->setEnabled(page > 0);
    Right->setEnabled(true);
    // This must agree with RightClick's accept condition. Page 0 never shows Finish, since the
    // text below also needs page > 0.
    const bool finish = page == PageCount - 1 || (page == 1 && !ModifySettings->isChecked());
    Right->setText(page > 0 && finish ? QStringLiteral("Finish") : QStringLiteral("Next >>"));
    // The number shown is one-based, so page index 1 shows as step 2.
    setWindowTitle(QStringLiteral("Configuration tool (step %1 of %2)").arg(page + 1).arg(PageCount));
}

void TfmCreator::RightClick() {
    const int page = PControl->currentIndex();
    // accept() goes through done(), which runs FormClose before the dialog closes.
    if ((page == 1 && !ModifySettings->isChecked()) || page == PageCount - 1) {
        accept();
        return;
    }
    // No upper bound check is needed because the last page always accepts above.
    PControl->setCurrentIndex(page + 1);
    PControlChange();
}

void TfmCreator::LeftClick() {
    if (PControl->currentIndex() <= 0) return;
    PControl->setCurrentIndex(PControl->currentIndex() - 1);
    PControlChange();
}

void TfmCreator::ChooseDefaultsClick() {
    // Unchecking ChooseDefaults enables the whole model group for editing; checking it locks the
    // group again.
    for (QWidget* control : FModelGroup) control->setEnabled(!ChooseDefaults->isChecked());
}

void TfmCreator::ChooseDefaults2Click() {
    for (QCheckBox* box : {ReverseX, ReverseY, ReverseOrientation}) box->setEnabled(!ChooseDefaults2->isChecked());
}

void TfmCreator::MarkerTomoClick() {
    // The list is usable only with that marker set checked, but FormClose reads its index in
    // either case.
    TomoModel->setEnabled(Find<QAbstractButton>("MarkerTomo")->isChecked());
}

void TfmCreator::UpdateSystem() {
    // With ReverseOrientation checked the axis captions swap: left becomes " X" and bottom " Y".
    // The arrows swap their names too, while ReverseX and ReverseY still flip the bottom and left
    // axes.
    const bool exchanged = ReverseOrientation->isChecked();
    Graph->AxisLeft()->SetCaption(exchanged ? " X" : " Y");
    Graph->AxisBottom()->SetCaption(exchanged ? " Y" : " X");
    Graph->AxisBottom()->SetReverse(ReverseX->isChecked());
    Graph->AxisLeft()->SetReverse(ReverseY->isChecked());
    DrawCoordinateArrows(exchanged ? "Y" : "X", exchanged ? "X" : "Y");
}

void TfmCreator::DrawCoordinateArrows(const std::string& AHorizontal, const std::string& AVertical) {
    // Two arrows from a common origin, in data units of the 0..1 axes: the axes' directions turn
    // them, so each points the way its coordinate grows on the screen. Segments go in pairs of
    // points; a segment's end colours its line and the background of its end's label, so each name
    // is a point of its own on the plot's white, beside its arrow's head.
    using Orvanda::TOrvFreeLineSeries;
    // The series stays owned by the unique_ptr until release() hands it to Graph, so a throw
    // before then frees it.
    auto arrows = std::make_unique<TOrvFreeLineSeries>(CoordinateArrowsSeries, 18);
    arrows->Font.SetBold(true);
    arrows->Font.SetSize(12);
    // The shafts run from 0.15 to 0.85. Each barb ends 0.06 back along the shaft and 0.03 to the
    // side, so the horizontal head's barbs end at (0.79, 0.18) and (0.79, 0.12).
    const double o = 0.15, tip = 0.85, head = 0.06;
    auto segment = [&](double AX1, double AY1, double AX2, double AY2) {
        arrows->AddPoint(std::string(), Orvanda::clNavy, AX1, AY1, 0);
        arrows->AddPoint(std::string(), Orvanda::clNavy, AX2, AY2, 0);
    };
    auto name = [&](double AX, double AY, const std::string& AText) {
        arrows->AddPoint(std::string(), Orvanda::clWhite, AX, AY, 0);
        arrows->AddPoint(AText, Orvanda::clWhite, AX, AY, 0);
    };
    // The horizontal shaft and its two barbs.
    segment(o, o, tip, o);
    segment(tip, o, tip - head, o + head / 2);
    segment(tip, o, tip - head, o - head / 2);
    // The vertical shaft and its two barbs.
    segment(o, o, o, tip);
    segment(o, tip, o - head / 2, tip - head);
    segment(o, tip, o + head / 2, tip - head);
    // The horizontal name sits at x = 0.85 + 0.072 = 0.922, y = 0.18, just past its arrow's tip.
    name(tip + 1.2 * head, o + head / 2, AHorizontal);
    name(o + 1.2 * head, tip + head / 2, AVertical);
    Graph->BeginUpdate();
    // Removing by id first means repeated UpdateSystem calls replace the arrows instead of
    // stacking them.
    Graph->RemoveSeries(CoordinateArrowsSeries);
    Graph->AddSeries(arrows.release());
    Graph->EndUpdate();
}

// Runs on each showing, after ChangeSet has filled the pages, so enabled states, buttons and the
// diagram match the current values.
void TfmCreator::showEvent(QShowEvent* AEvent) {
    QDialog::showEvent(AEvent);
    PControlChange();
    ChooseDefaultsClick();
    ChooseDefaults2Click();
    UpdateSystem();
    MarkerTomoClick();
}

// ---------------------------------------------------------------------------------------------
// Closing
// ---------------------------------------------------------------------------------------------

void TfmCreator::FormClose() {
    // Cleared first, so with no set checked MarkerSetFile stays empty and the apply step skips the
    // import.
    MarkerSetFile.clear();
    for (const Tavo::CreatorMarkerSet& set : Tavo::CreatorMarkerSets())
        if (Find<QAbstractButton>(set.Radio)->isChecked()) MarkerSetFile = QLatin1String(set.File);
    // The model follows the list even when another marker set is checked.
    const int item = TomoModel->currentIndex();
    // Only items 0 and 1 have a file; any other index, including -1 for no selection, gives an
    // empty name that the apply step skips.
    TomoModelFile = item == 0 || item == 1 ? QLatin1String(Tavo::CreatorTomoModelFiles[item]) : QString();
}

// Accepting and rejecting both end here, so the chosen files are recorded however the dialog
// closes.
void TfmCreator::done(int AResult) {
    FormClose();
    QDialog::done(AResult);
}
