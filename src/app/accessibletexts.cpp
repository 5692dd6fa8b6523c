/*
 * Builds the spoken texts for controls, colours and lessons from constant tables that hold one row
 * per text and one column per language. Each public function chooses a row, and pick takes the
 * column for the language, falling back to English. Colours take two steps: a near-grey gets a
 * plain grey name, while any other colour gets a hue name set into a lightness pattern. Swatch and
 * preview names are then composed from the colour and lesson names. Several tables are read by
 * position, so the order of their rows is part of their meaning.
 */
#include "app/accessibletexts.h"

#include "app/langtable.h"

#include <array>

namespace AccessibleTexts {

namespace {

// One text in each language, in the order of the language table: German, English, Swedish,
// Italian, Spanish, French.
using Row = std::array<const char *, LangTable::kCount>;

// An index without a language speaks English (1).
int column(int langIndex)
{
    // The language index is looked up in the language table, not used as a subscript; a negative
    // position means that the table doesn't know it.
    const int position = LangTable::position(langIndex);
    return position < 0 ? LangTable::position(1) : position;
}

// The row's texts are UTF-8, so this file must stay saved as UTF-8 for the accented letters to
// come out right.
QString pick(const Row &row, int langIndex)
{
    return QString::fromUtf8(row[std::size_t(column(langIndex))]);
}

// text() uses the value of a Phrase as the subscript here, so the rows must stand in the order of
// that enumeration. A row added or moved on one side only would shift the names of the others.
const Row kPhrases[] = {
    {"Zeichenfläche", "Drawing area", "Rityta", "Area di disegno", "Área de dibujo",
     "Zone de dessin"},
    {"Pfeiltasten bewegen den Stift, die Leertaste setzt ihn auf oder hebt ihn",
     "Arrow keys move the pen, Space puts it down or lifts it",
     "Piltangenterna flyttar pennan, mellanslag sätter ner eller lyfter den",
     "Le frecce muovono la penna, la barra spaziatrice la appoggia o la solleva",
     "Las flechas mueven el lápiz, la barra espaciadora lo apoya o lo levanta",
     "Les flèches déplacent le crayon, la barre d'espace le pose ou le lève"},
    {"Stiftbreite", "Pen width", "Pennans bredd", "Spessore della penna", "Grosor del lápiz",
     "Épaisseur du crayon"},
    {"Farben", "Colours", "Färger", "Colori", "Colores", "Couleurs"},
    {"Stiftfarbe", "Pen colour", "Pennans färg", "Colore della penna", "Color del lápiz",
     "Couleur du crayon"},
    {"Schließen", "Close", "Stäng", "Chiudi", "Cerrar", "Fermer"},
    {"Vorlage", "Picture to copy", "Förlaga", "Modello", "Modelo", "Modèle"},
    {"Gespeicherte Bilder", "Saved pictures", "Sparade bilder", "Disegni salvati",
     "Dibujos guardados", "Dessins enregistrés"},
};

// Greys by lightness, from white to black.
const Row kGreys[] = {
    {"weiß", "white", "vit", "bianco", "blanco", "blanc"},
    {"hellgrau", "light grey", "ljusgrå", "grigio chiaro", "gris claro", "gris clair"},
    {"grau", "grey", "grå", "grigio", "gris", "gris"},
    {"dunkelgrau", "dark grey", "mörkgrå", "grigio scuro", "gris oscuro", "gris foncé"},
    {"schwarz", "black", "svart", "nero", "negro", "noir"},
};

// Hues and the angle (degrees) up to which each is named so.
struct Hue
{
    // The bound is exclusive: hue 10 is no longer red but orange.
    int below;
    Row name;
};
// The bounds must rise, because colourName takes the first row whose bound lies above the hue. Red
// stands at both ends since the hue circle closes there: 5 and 355 are both red. The last bound,
// 361, is above every hue Qt returns (0 to 359), so the search always ends inside the table.
const Hue kHues[] = {
    {10, {"rot", "red", "röd", "rosso", "rojo", "rouge"}},
    {33, {"orange", "orange", "orange", "arancione", "naranja", "orange"}},
    {52, {"goldgelb", "golden yellow", "guldgul", "giallo oro", "amarillo dorado", "jaune d'or"}},
    {68, {"gelb", "yellow", "gul", "giallo", "amarillo", "jaune"}},
    {90, {"gelbgrün", "lime", "gulgrön", "verde lime", "verde lima", "vert citron"}},
    {150, {"grün", "green", "grön", "verde", "verde", "vert"}},
    {172, {"türkis", "turquoise", "turkos", "turchese", "turquesa", "turquoise"}},
    {190, {"cyan", "cyan", "cyan", "ciano", "cian", "cyan"}},
    {210, {"himmelblau", "sky blue", "himmelsblå", "azzurro", "celeste", "bleu ciel"}},
    {250, {"blau", "blue", "blå", "blu", "azul", "bleu"}},
    {272, {"violett", "violet", "violett", "viola", "violeta", "violet"}},
    {292, {"lila", "purple", "lila", "porpora", "morado", "pourpre"}},
    {310, {"magenta", "magenta", "magenta", "magenta", "magenta", "magenta"}},
    {330, {"pink", "pink", "rosa", "rosa", "rosa", "rose"}},
    {350, {"karminrot", "crimson", "karmin", "cremisi", "carmesí", "cramoisi"}},
    {361, {"rot", "red", "röd", "rosso", "rojo", "rouge"}},
};

// A hue (%1) of each lightness, lightest first: the palette's rows from the top.
const Row kLightness[] = {
    {"hell%1", "light %1", "ljus%1", "%1 chiaro", "%1 claro", "%1 clair"},
    {"leuchtend %1", "bright %1", "klar%1", "%1 vivo", "%1 vivo", "%1 vif"},
    {"%1", "%1", "%1", "%1", "%1", "%1"},
    {"dunkel%1", "dark %1", "mörk%1", "%1 scuro", "%1 oscuro", "%1 foncé"},
    {"sehr dunkel%1", "very dark %1", "mycket mörk%1", "%1 molto scuro", "%1 muy oscuro",
     "%1 très foncé"},
};

// Row 0 is lesson 1. With the size fixed at 42, a surplus row fails to compile, but a forgotten
// one leaves null pointers at the end, which read as empty names.
const Row kLessons[42] = {
    {"Engel", "Angel", "Ängel", "Angelo", "Ángel", "Ange"},
    {"Adventskranz", "Advent wreath", "Adventskrans", "Corona d'Avvento", "Corona de Adviento",
     "Couronne de l'Avent"},
    {"Weihnachtsbaum", "Christmas tree", "Julgran", "Albero di Natale", "Árbol de Navidad",
     "Sapin de Noël"},
    {"Stern", "Star", "Stjärna", "Stella", "Estrella", "Étoile"},
    {"Kerze", "Candle", "Ljus", "Candela", "Vela", "Bougie"},
    {"Schneemann", "Snowman", "Snögubbe", "Pupazzo di neve", "Muñeco de nieve",
     "Bonhomme de neige"},
    {"Glocke", "Bell", "Klocka", "Campana", "Campana", "Cloche"},
    {"Geschenk", "Present", "Julklapp", "Regalo", "Regalo", "Cadeau"},
    {"Strumpf", "Stocking", "Strumpa", "Calza", "Calcetín", "Chaussette"},
    {"Zuckerstange", "Candy cane", "Polkagris", "Bastoncino di zucchero", "Bastón de caramelo",
     "Sucre d'orge"},
    {"Lebkuchenmann", "Gingerbread man", "Pepparkaksgubbe", "Omino di pan di zenzero",
     "Hombre de jengibre", "Bonhomme en pain d'épice"},
    {"Rentier", "Reindeer", "Ren", "Renna", "Reno", "Renne"},
    {"Schlitten", "Sleigh", "Släde", "Slitta", "Trineo", "Traîneau"},
    {"Christbaumkugel", "Bauble", "Julgranskula", "Pallina di Natale", "Bola de Navidad",
     "Boule de Noël"},
    {"Stechpalme", "Holly", "Järnek", "Agrifoglio", "Acebo", "Houx"},
    {"Laterne", "Lantern", "Lykta", "Lanterna", "Farol", "Lanterne"},
    {"Nussknacker", "Nutcracker", "Nötknäppare", "Schiaccianoci", "Cascanueces", "Casse-noisette"},
    {"Schaukelpferd", "Rocking horse", "Gunghäst", "Cavallo a dondolo", "Caballito de balancín",
     "Cheval à bascule"},
    {"Schneeflocke", "Snowflake", "Snöflinga", "Fiocco di neve", "Copo de nieve",
     "Flocon de neige"},
    {"Krippe", "Crib", "Julkrubba", "Presepe", "Belén", "Crèche"},
    {"Rotkehlchen", "Robin", "Rödhake", "Pettirosso", "Petirrojo", "Rouge-gorge"},
    {"Pinguin", "Penguin", "Pingvin", "Pinguino", "Pingüino", "Pingouin"},
    {"Weihnachtsmann", "Santa Claus", "Jultomte", "Babbo Natale", "Papá Noel", "Père Noël"},
    {"Wichtel", "Elf", "Tomtenisse", "Elfo", "Elfo", "Lutin"},
    {"Teddybär", "Teddy bear", "Nallebjörn", "Orsacchiotto", "Osito de peluche", "Ours en peluche"},
    {"Eisbär", "Polar bear", "Isbjörn", "Orso polare", "Oso polar", "Ours polaire"},
    {"Fäustling", "Mitten", "Vante", "Muffola", "Manopla", "Moufle"},
    {"Bommelmütze", "Bobble hat", "Toppluva", "Berretto con pompon", "Gorro de pompón",
     "Bonnet à pompon"},
    {"Lebkuchenhaus", "Gingerbread house", "Pepparkakshus", "Casetta di pan di zenzero",
     "Casita de jengibre", "Maison en pain d'épice"},
    {"Weihnachtsstern", "Poinsettia", "Julstjärna", "Stella di Natale", "Flor de Pascua",
     "Poinsettia"},
    {"Schneekugel", "Snow globe", "Snöglob", "Palla di neve", "Bola de nieve", "Boule à neige"},
    {"Trommel", "Drum", "Trumma", "Tamburo", "Tambor", "Tambour"},
    {"Spielzeugeisenbahn", "Toy train", "Leksakståg", "Trenino", "Tren de juguete", "Petit train"},
    {"Schaf", "Sheep", "Får", "Pecora", "Oveja", "Mouton"},
    {"Esel", "Donkey", "Åsna", "Asino", "Burro", "Âne"},
    {"Kamel", "Camel", "Kamel", "Cammello", "Camello", "Chameau"},
    {"Krone", "Crown", "Krona", "Corona", "Corona", "Couronne"},
    {"Tannenzapfen", "Pine cone", "Kotte", "Pigna", "Piña", "Pomme de pin"},
    {"Schlittschuh", "Ice skate", "Skridsko", "Pattino", "Patín de hielo", "Patin à glace"},
    {"Kakaobecher", "Cocoa mug", "Chokladmugg", "Tazza di cioccolata", "Taza de chocolate",
     "Tasse de chocolat"},
    {"Kirche", "Church", "Kyrka", "Chiesa", "Iglesia", "Église"},
    {"Eule", "Owl", "Uggla", "Gufo", "Búho", "Hibou"},
};

// "Lesson %1: %2, step %3 of 6".
const Row kPreview = {"Lektion %1: %2, Schritt %3 von 6", "Lesson %1: %2, step %3 of 6",
                      "Lektion %1: %2, steg %3 av 6",     "Lezione %1: %2, passo %3 di 6",
                      "Lección %1: %2, paso %3 de 6",     "Leçon %1 : %2, étape %3 sur 6"};

// Gives the row of kLightness for a lightness from 0 to 1. The bounds fall between the palette's
// rows, so a small rounding difference in a colour doesn't change its name. A value exactly on a
// bound goes to the darker side.
int lightnessStep(qreal lightness)
{
    // The palette's rows lie near 0.78, 0.64, 0.47, 0.37, 0.24 and 0.12.
    if (lightness > 0.70)
        return 0;
    if (lightness > 0.55)
        return 1;
    if (lightness > 0.42)
        return 2;
    if (lightness > 0.28)
        return 3;
    // The palette's two darkest rows, near 0.24 and 0.12, both end here and share the "very dark"
    // pattern.
    return 4;
}

} // namespace

QString text(Phrase phrase, int langIndex)
{
    return pick(kPhrases[std::size_t(phrase)], langIndex);
}

// For example, RGB 128, 128, 255 has hue 240, full saturation and a lightness of about 0.75. Hue
// 240 is below 250, so it is blue, and the lightness gives step 0: "light blue" in English,
// "hellblau" in German.
QString colourName(const QColor &colour, int langIndex)
{
    const QColor hsl = colour.toHsl();
    const qreal lightness = hsl.lightnessF();
    // Qt gives a colour without a hue the value -1, which the search below would take for red.
    // Weakly tinted colours are also named as greys, since their hue is hardly visible.
    if (hsl.hslSaturationF() < 0.12 || hsl.hslHue() < 0) {
        // Greys have bounds of their own, with white and black kept for the extremes: 128, 128,
        // 128 has a lightness of about 0.50 and is "grey", not a light or dark one.
        const int grey = lightness > 0.97   ? 0
                         : lightness > 0.62 ? 1
                         : lightness > 0.38 ? 2
                         : lightness > 0.08 ? 3
                                            : 4;
        return pick(kGreys[grey], langIndex);
    }
    const Hue *hue = std::begin(kHues);
    while (hsl.hslHue() >= hue->below)
        ++hue;
    // The pattern comes from the language too, because the order of the words differs: "light %1"
    // in English, but "%1 chiaro" in Italian.
    return pick(kLightness[lightnessStep(lightness)], langIndex).arg(pick(hue->name, langIndex));
}

// Different colours can get the same name, so the number helps to tell such swatches apart: "light
// blue, 5".
QString swatchName(const QColor &colour, int number, int langIndex)
{
    return QStringLiteral("%1, %2").arg(colourName(colour, langIndex)).arg(number);
}

QString lessonName(int lesson, int langIndex)
{
    // Lessons count from 1 and the table from 0. A number outside 1 to 42 gives an empty name
    // instead of reading past the table.
    return lesson >= 1 && lesson <= 42 ? pick(kLessons[lesson - 1], langIndex) : QString();
}

// `step` counts from 0 and is spoken from 1: lesson 4 at step 0 gives "Lesson 4: Star, step 1 of
// 6".
QString previewName(int lesson, int step, int langIndex)
{
    // Each arg() fills the lowest marker still left, so the calls must stay in the order lesson,
    // name, step.
    return pick(kPreview, langIndex).arg(lesson).arg(lessonName(lesson, langIndex)).arg(step + 1);
}

} // namespace AccessibleTexts
