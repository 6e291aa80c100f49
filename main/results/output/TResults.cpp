/*
 * Builds a compact, read-only panel of captioned figures for one solution: a title row, four flat
 * group boxes and a closing quality grid, all in one vertical layout. Every value label gets a
 * unique objectName and a "-" placeholder. The lookup methods at the end find labels by that name,
 * so callers fill the panel with SetValue and need no pointer to each label. Only the caption
 * labels that get retitled are kept as members; value labels are reached through findChild alone.
 */
#include "main/results/output/TResults.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// A caption label (plain) or a value label (bold, right-aligned so columns of numbers line up).
QLabel* MakeLabel(QWidget* AParent, const QString& AName, const QString& AText, bool AValue) {
    // Captions stay plain and cannot be selected. Value labels get bold text, right alignment and
    // mouse selection, so a figure can be copied.
    auto* label = new QLabel(AText, AParent);
    label->setObjectName(AName);
    if (AValue) {
        QFont font = label->font();
        font.setBold(true);
        label->setFont(font);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    }
    return label;
}

QGroupBox* MakeGroup(QWidget* AParent, const QString& AName, const QString& ACaption) {
    auto* group = new QGroupBox(ACaption, AParent);
    group->setObjectName(AName);
    group->setFlat(true);
    return group;
}

// Tight grids: the frame must fit the narrow right panel of the result window.
template <class Layout>
Layout* Tight(Layout* ALayout) {
    // Works for any layout with separate horizontal and vertical spacing setters, which here is
    // always QGridLayout. The nested tensor grid overrides the margins and horizontal spacing
    // afterwards.
    ALayout->setContentsMargins(6, 2, 2, 2);
    ALayout->setHorizontalSpacing(4);
    ALayout->setVerticalSpacing(1);
    return ALayout;
}

// One figure row: caption, value, unit.
void AddRow(QGridLayout* AGrid, int ARow, QLabel* ACaption, QLabel* AValue, const QString& AUnit) {
    AGrid->addWidget(ACaption, ARow, 0);
    AGrid->addWidget(AValue, ARow, 1);
    // The unit label is created without a parent and is reparented when the grid adds it. An empty
    // unit leaves column 2 of that row blank, as for the magnitude and the fault type.
    if (!AUnit.isEmpty()) AGrid->addWidget(new QLabel(AUnit), ARow, 2);
}

const QString Degree = QStringLiteral("\u00B0");

} // namespace

TResults::TResults(QWidget* AParent) : QWidget(AParent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);

    // Title row: which solution, and the norm.
    auto* title = new QHBoxLayout;
    // Name is bold like a value but keeps left alignment and no text selection, so its font is set
    // here rather than through the value style.
    Name = MakeLabel(this, "Name", "", false);
    QFont nameFont = Name->font();
    nameFont.setBold(true);
    Name->setFont(nameFont);
    Label51 = MakeLabel(this, "Label51", "Norm:", false);
    Norm = MakeLabel(this, "Norm", "", true);
    title->addWidget(Name, 1);
    title->addWidget(Label51);
    title->addWidget(Norm);
    layout->addLayout(title);

    // Tensor and moments.
    GroupBox4 = MakeGroup(this, "GroupBox4", "Main parameters");
    auto* main = Tight(new QGridLayout(GroupBox4));
    Label33 = MakeLabel(GroupBox4, "Label33", "Seismic moment tensor:", false);
    main->addWidget(Label33, 0, 0, 1, 3);
    auto* tensor = Tight(new QGridLayout);
    tensor->setContentsMargins(0, 0, 0, 0);
    tensor->setHorizontalSpacing(6);
    // Label T<i><j> goes to grid row j-1, column i-1, so the first index picks the column. T12
    // lands in row 1, column 0, and T31 in row 0, column 2.
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j)
            tensor->addWidget(MakeLabel(GroupBox4, QStringLiteral("T%1%2").arg(i).arg(j), "-", true), j - 1, i - 1);
    main->addLayout(tensor, 1, 0, 1, 3);
    Label2 = MakeLabel(GroupBox4, "Label2", "Scalar:", false);
    AddRow(main, 2, Label2, MakeLabel(GroupBox4, "M0", "-", true), "[Nm]");
    Label3 = MakeLabel(GroupBox4, "Label3", "Total:", false);
    AddRow(main, 3, Label3, MakeLabel(GroupBox4, "MT", "-", true), "[Nm]");
    Label7 = MakeLabel(GroupBox4, "Label7", "Maximum error:", false);
    AddRow(main, 4, Label7, MakeLabel(GroupBox4, "ERR", "-", true), "[Nm]");
    AddRow(main, 5, MakeLabel(GroupBox4, "LabelT0", "Rupture time:", false), MakeLabel(GroupBox4, "T0", "-", true), "[s]");
    // Rich text is needed for the <sub> tag to render as a subscript instead of as literal text.
    QLabel* magnitude = MakeLabel(GroupBox4, "LabelMagn", "Magnitude M<sub>w</sub>:", false);
    magnitude->setTextFormat(Qt::RichText);
    AddRow(main, 6, magnitude, MakeLabel(GroupBox4, "MAGN", "-", true), "");
    // Only the value column stretches, so captions and units keep their natural width.
    main->setColumnStretch(1, 1);
    layout->addWidget(GroupBox4);

    // Decomposition.
    GroupBox1 = MakeGroup(this, "GroupBox1", "Decomposition");
    auto* parts = Tight(new QGridLayout(GroupBox1));
    AddRow(parts, 0, MakeLabel(GroupBox1, "LabelExpl", "Isotropic:", false), MakeLabel(GroupBox1, "EXPL", "-", true), "[%]");
    AddRow(parts, 1, MakeLabel(GroupBox1, "LabelClvd", "CLVD:", false), MakeLabel(GroupBox1, "CLVD", "-", true), "[%]");
    AddRow(parts, 2, MakeLabel(GroupBox1, "LabelDbcp", "Double couple:", false), MakeLabel(GroupBox1, "DBCP", "-", true),
           "[%]");
    parts->setColumnStretch(1, 1);
    layout->addWidget(GroupBox1);

    // Nodal planes: strike, dip, rake of A and B, Greek symbols as text.
    GroupBox2 = MakeGroup(this, "GroupBox2", "Nodal planes");
    auto* planes = Tight(new QGridLayout(GroupBox2));
    const char* symbols[3] = {"\u03A6", "\u03B4", "\u03BB"};
    // Value-label objectNames indexed [plane][strike, dip, rake], in the same order as the
    // symbols.
    const char* plane[2][3] = {{"A", "dA", "rA"}, {"B", "dB", "rB"}};
    for (int p = 0; p < 2; ++p) {
        const QString subscript = p == 0 ? "A" : "B";
        for (int c = 0; c < 3; ++c) {
            auto* symbol = new QLabel(QString::fromUtf8(symbols[c]) + "<sub>" + subscript + "</sub>", GroupBox2);
            symbol->setTextFormat(Qt::RichText);
            // Each quantity takes three columns starting at 3*c: symbol, value and degree sign.
            // For c = 1 (dip) that is columns 3, 4 and 5, so a plane row fills columns 0 to 8.
            planes->addWidget(symbol, p, 3 * c);
            planes->addWidget(MakeLabel(GroupBox2, plane[p][c], "-", true), p, 3 * c + 1);
            if (c < 2)
                planes->addWidget(new QLabel(Degree, GroupBox2), p, 3 * c + 2);
            else
                planes->addWidget(new QLabel(Degree, GroupBox2), p, 3 * c + 2, Qt::AlignLeft);
        }
    }
    layout->addWidget(GroupBox2);

    // P, T and B axes.
    GroupBox3 = MakeGroup(this, "GroupBox3", "Cardinal axes");
    auto* axes = Tight(new QGridLayout(GroupBox3));
    Label27 = MakeLabel(GroupBox3, "Label27", "P-Axis trend/plunge", false);
    Label28 = MakeLabel(GroupBox3, "Label28", "T-Axis trend/plunge", false);
    Label29 = MakeLabel(GroupBox3, "Label29", "B-Axis trend/plunge", false);
    QLabel* captions[3] = {Label27, Label28, Label29};
    // Per axis, the objectNames of the trend and plunge values, placed in columns 1 and 3 between
    // the caption and the degree labels.
    const char* names[3][2] = {{"PTREND", "PPLUNGE"}, {"TTREND", "TPLUNGE"}, {"BTREND", "BPLUNGE"}};
    for (int a = 0; a < 3; ++a) {
        axes->addWidget(captions[a], a, 0);
        axes->addWidget(MakeLabel(GroupBox3, names[a][0], "-", true), a, 1);
        axes->addWidget(new QLabel(Degree + " /", GroupBox3), a, 2);
        axes->addWidget(MakeLabel(GroupBox3, names[a][1], "-", true), a, 3);
        axes->addWidget(new QLabel(Degree, GroupBox3), a, 4);
    }
    // Unlike the other grids, the caption column stretches here, which pushes the four value and
    // degree columns to the right edge.
    axes->setColumnStretch(0, 1);
    layout->addWidget(GroupBox3);

    // Quality and fault type.
    auto* quality = Tight(new QGridLayout);
    // The quality rows sit directly in the panel, outside any group box, so their labels are
    // parented to the panel itself.
    Label8 = MakeLabel(this, "Label8", "Quality factor:", false);
    AddRow(quality, 0, Label8, MakeLabel(this, "QI", "-", true), "[%]");
    Label9 = MakeLabel(this, "Label9", "Fault type:", false);
    AddRow(quality, 1, Label9, MakeLabel(this, "CLASSIFICATION", "-", true), "");
    quality->setColumnStretch(1, 1);
    layout->addLayout(quality);
    // The trailing stretch keeps the groups at the top when the scroll area gives the panel more
    // height.
    layout->addStretch(1);
}

// findChild searches recursively, so it finds labels inside the group boxes as well as those
// parented to the panel. A name not created above gives null, which SetValue ignores and ValueText
// turns into an empty string.
QLabel* TResults::Value(const QString& AName) const { return findChild<QLabel*>(AName); }

void TResults::SetValue(const QString& AName, const QString& AText) {
    if (QLabel* label = Value(AName)) label->setText(AText);
}

QString TResults::ValueText(const QString& AName) const {
    const QLabel* label = Value(AName);
    return label ? label->text() : QString();
}
