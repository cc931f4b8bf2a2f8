// The device-error dialog's help window: the explanation and advice for each error code,
// or the printer's text, shown over the box until a key goes back to it.
#include <cstdio>
#include <cstring>

#include "console/console.h"
#include "console/screen_reading.h"
#include "deverr/dialog_parts.h"
#include "platform/cp737.h"
#include "platform/speech.h"

// The explanation of an error code and the advice paragraph shown after it.
struct error_help_row {
    const char* help_text;
    int advice;
};

// These help texts, like the dialog's other texts and the footers, keep the forms of their
// period as the system's screens have them: δισκέττα, 'Επρεπε and 'Ακυρη, "το σωστό
// τρόπο", "αφορά σε", and the English-only messages of some codes. They are the period's
// forms, not faults to correct one by one; only a misspelling by the standard of their
// own time is mended.

// Explanation, advice number, by error code. The explanations of codes 10 and 11 stop
// in the middle of a sentence that advice 4 finishes.
static const error_help_row ERROR_HELP_ROWS[ERROR_CODES] = {
    {u8"Δεν μπορεί να γίνει εγγραφή στη δισκέττα, γιατί είναι προστατευ-\n"
     u8"μένη.  Αν είστε βέβαιος ότι τα περιεχόμενα της δισκέττας δεν είναι\n"
     u8"σημαντικά, αφαιρέστε την προστασία.  Αλλιώς τοποθετήστε μια άλλη\n"
     u8"δισκέττα, που να μην είναι προστατευμένη.\n"_cp737,
     1},
    {u8"Το πρόβλημα \"unknown unit\" (άγνωστη μονάδα), που αναφέρεται από το\n"
     u8"λειτουργικό σύστημα, δεν είναι γνωστό πού οφείλεται.  Αν δεν\n"
     u8"μπορείτε να το διορθώσετε, παρακαλούμε να ειδοποιήσετε τον προγραμ-\n"
     u8"ματιστή, σημειώνοντας και τις συνθήκες υπό τις οποίες εμφανίστηκε,\n"
     u8"γιατί είναι πιθανό να οφείλεται σε λάθος του προγράμματος.\n"_cp737,
     1},
    {u8"Ο δίσκος δεν είναι έτοιμος.  Παρακαλούμε να ελέγξετε ότι υπάρχει\n"
     u8"δισκέττα μέσα στον οδηγό και ότι η πόρτα είναι καλά κλειστή.  Αν\n"
     u8"είναι έτσι, βγάλτε τη δισκέττα, ελέγξτε ότι την τοποθετείτε με το\n"
     u8"σωστό τρόπο, και ξαναβάλτε την.  Αν το πρόβλημα εμφανίζεται σε\n"
     u8"σκληρό δίσκο, τότε ίσως οι οδηγοί (device drivers) του δίσκου να\n"
     u8"μην λειτουργούν σωστά.\n"_cp737,
     1},
    {u8"Το πρόβλημα \"unknown command\" (άγνωστη εντολή), που αναφέρεται από\n"
     u8"το λειτουργικό σύστημα, δεν είναι γνωστό πού οφείλεται.  Αν δεν\n"
     u8"μπορείτε να το διορθώσετε, παρακαλούμε να ειδοποιήσετε τον προγραμ-\n"
     u8"ματιστή, σημειώνοντας και τις συνθήκες υπό τις οποίες εμφανίστηκε,\n"
     u8"γιατί είναι πιθανό να οφείλεται σε λάθος του προγράμματος.\n"_cp737,
     1},
    {u8"Το πρόβλημα στη μεταφορά των πληροφοριών (data error), που υπάρχει\n"
     u8"τώρα, εμφανίζεται κατά κανόνα όταν ο δίσκος στον οποίο γίνεται\n"
     u8"απόπειρα προσπέλασης είναι ελαττωματικός.\n"_cp737,
     2},
    {u8"Το πρόβλημα \"bad request structure length\", που αναφέρεται από το\n"
     u8"λειτουργικό σύστημα, δεν είναι γνωστό πού οφείλεται.  Αν δεν\n"
     u8"μπορείτε να το διορθώσετε, παρακαλούμε να ειδοποιήσετε τον προγραμ-\n"
     u8"ματιστή, σημειώνοντας και τις συνθήκες υπό τις οποίες εμφανίστηκε,\n"
     u8"γιατί είναι πιθανό να οφείλεται σε λάθος του προγράμματος.\n"_cp737,
     1},
    {u8"Το πρόβλημα στην ανίχνευση των πληροφοριών (seek error), που\n"
     u8"υπάρχει τώρα, εμφανίζεται κατά κανόνα όταν ο δίσκος στον οποίο\n"
     u8"γίνεται απόπειρα προσπέλασης είναι ελαττωματικός.  Υπάρχει επίσης\n"
     u8"πιθανότητα να έχει βλάβη ο οδηγός του δίσκου.\n"_cp737,
     2},
    {u8"Το λειτουργικό σύστημα δεν μπορεί να προσπελάσει το δίσκο, γιατί\n"
     u8"η οργάνωση των πληροφοριών είναι διαφορετική από αυτήν που καθορί-\n"
     u8"ζεται από το DOS.  Αυτό σημαίνει μάλλον ότι ο δίσκος έχει διαμορ-\n"
     u8"φωθεί (formatted) από άλλο λειτουργικό σύστημα.\n"_cp737,
     3},
    {u8"Το λειτουργικό σύστημα αδυνατεί να εντοπίσει πάνω στο δίσκο τον\n"
     u8"τομέα που περιέχει τα υπό εξέταση δεδομένα.  Αυτό μάλλον σημαίνει\n"
     u8"ότι ο δίσκος έχει κάποιο ελάττωμα:  ή δεν είναι σωστά διαμορφωμέ-\n"
     u8"νος, ή έχει χαλάσει.\n"_cp737,
     2},
    {"",
     0},
    {u8"Το λειτουργικό σύστημα δεν μπορεί να γράψει τα δεδομένα στο\n"
     u8"προαναφερθέν μηχάνημα.  Αν πρόκειται για δισκέττα, παρακαλούμε\n"_cp737,
     4},
    {u8"Το λειτουργικό σύστημα δεν μπορεί να διαβάσει τα δεδομένα από το\n"
     u8"προαναφερθέν μηχάνημα.  Αν πρόκειται για δισκέττα, παρακαλούμε\n"_cp737,
     4},
    {u8"Το πρόβλημα δεν είναι γνωστό πού ακριβώς οφείλεται.  Αν πρόκειται\n"
     u8"για δίσκο, ίσως ο δίσκος να μην είναι σωστά διαμορφωμένος\n"
     u8"(formatted) ή να έχει βλάβη.\n"_cp737,
     2},
    {"",
     0},
    {"",
     0},
    {u8"Η δισκέττα που υπάρχει στον οδηγό αλλάχτηκε σε ακατάλληλη στιγμή.\n"
     u8"Παρακαλούμε να τοποθετήσετε τη σωστή δισκέττα στον οδηγό και να\n"
     u8"ζητήσετε Επανάληψη.  Αν δεν θέλετε να το κάνετε αυτό, ή αν δεν\n"
     u8"ξέρετε ποια είναι η σωστή δισκέττα, ζητήστε Ακύρωση.  Αν το πρό-\n"
     u8"βλημα αφορά σε σημαντικά δεδομένα, μην ανησυχείτε ότι μπορεί να\n"
     u8"χαθούν, γιατί το πρόγραμμα θα το λάβει υπόψη του και θα σας δώσει\n"
     u8"ξανά τη δυνατότητα να σώσετε τα δεδομένα."_cp737,
     0},
};

// The advice paragraphs; number 0 is for the codes without one.
static const char* const ERROR_ADVICE_TEXTS[] = {
    "",
    u8"Αφού διορθώσετε το πρόβλημα, ζητήστε Επανάληψη της λειτουργίας.\n"
    u8"Αν το πρόβλημα δεν διορθώνεται, ζητήστε Ακύρωση.  Αν το πρόβλημα\n"
    u8"αφορά σε σημαντικά δεδομένα, μην ανησυχείτε ότι μπορεί να χαθούν,\n"
    u8"γιατί το πρόγραμμα θα το λάβει υπόψη του και θα σας δώσει άλλους\n"
    u8"τρόπους για να λύσετε το πρόβλημα."_cp737,
    u8"Σας συνιστούμε να ζητήσετε πρώτα μερικές φορές Επανάληψη, μήπως\n"
    u8"το πρόβλημα διορθωθεί, και αν επιμένει ζητήστε Ακύρωση, με την\n"
    u8"προοπτική να επαναλάβετε τη λειτουργία σε άλλο δίσκο.  Αν το\n"
    u8"πρόβλημα αφορά σε σημαντικά δεδομένα, μην ανησυχείτε ότι μπορεί\n"
    u8"να χαθούν, γιατί το πρόγραμμα θα το λάβει υπόψη του και θα σας\n"
    u8"δώσει ξανά τη δυνατότητα να σώσετε τα δεδομένα."_cp737,
    u8"Για να μπορέσει να γίνει η λειτουργία που επιθυμείτε, πρέπει να\n"
    u8"χρησιμοποιηθεί ένας άλλος δίσκος, σωστά διαμορφωμένος.  Σας συνι-\n"
    u8"στούμε λοιπόν να ζητήσετε Ακύρωση, με την προοπτική να χρησιμοποι-\n"
    u8"ήσετε άλλο δίσκο αργότερα.  Αν το πρόβλημα αφορά σε σημαντικά\n"
    u8"δεδομένα, μην ανησυχείτε ότι μπορεί να χαθούν, γιατί το πρόγραμμα\n"
    u8"θα το λάβει υπόψη του και θα σας δώσει τη δυνατότητα να τα ξανα-\n"
    u8"σώσετε."_cp737,
    u8"ελέγξτε ότι είναι τοποθετημένη με το σωστό τρόπο και ζητήστε\n"
    u8"Επανάληψη.  Αν το πρόβλημα επιμένει, τότε μάλλον ο δίσκος είναι\n"
    u8"ελαττωματικός, οπότε ζητήστε Ακύρωση με την προοπτική να χρησιμο-\n"
    u8"ποιήσετε έναν άλλο δίσκο αργότερα.  Αν το πρόβλημα αφορά σε σημαν-\n"
    u8"τικά δεδομένα, μην ανησυχείτε ότι μπορεί να χαθούν, γιατί το πρό-\n"
    u8"γραμμα θα το λάβει υπόψη του και θα σας δώσει άλλους τρόπους για\n"
    u8"να λύσετε το πρόβλημα.\n"
    u8"Μην αλλάξετε δίσκο πριν ζητήσετε Ακύρωση."_cp737,
};

// What the window explains for a printer, in place of explanation and advice.
constexpr const char* PRINTER_HELP_TEXT =
    u8"Ο εκτυπωτής δεν δέχεται χαρακτήρες.  Παρακαλούμε ελέγξτε ότι έχει\n"
    u8"τεθεί σε λειτουργία, ότι έχει χαρτί και ότι είναι ON LINE.  Αν το\n"
    u8"πρόβλημα εξακολουθεί, ίσως να μην είναι καλά συνδεδεμένος με τον\n"
    u8"υπολογιστή.\n"
    u8"Αφού διορθώσετε το πρόβλημα, ζητήστε Επανάληψη, εκτός αν θέλετε να\n"
    u8"ακυρώσετε την εκτύπωση, οπότε ζητήστε Ακύρωση."_cp737;

constexpr const char* RETURN_PROMPT = u8"Πατήστε ένα πλήκτρο για να επιστρέψετε στην προηγούμενη οθόνη..."_cp737;
static_assert(text_length(RETURN_PROMPT) == 64);

// The header names the fault again: the device's words and one of the two words.
constexpr const char* HEADER_FORMAT = u8"Πρόβλημα στο%s, κατά την %s."_cp737;
constexpr const char* HELP_WRITE_WORD = u8"εγγραφή"_cp737;
constexpr const char* HELP_READ_WORD = u8"ανάγνωση"_cp737;

// Where the window and its parts are drawn.
constexpr int HEADER_ROW = 5, TEXT_ROW = 7, PROMPT_ROW = 19, TEXT_COL = 7;
// The header line's width, asterisks and the two spaces included.
constexpr int HEADER_WIDTH = 66;

// Writes n asterisks.
static void put_stars(int n) {
    for (int i = 0; i < n; ++i)
        con_putc('*');
}

void show_error_help(const device_fault& fault) {
    con_set_attr(0x07);
    con_clear_window(SAVED_TOP, SAVED_LEFT, SAVED_BOTTOM, SAVED_RIGHT);
    draw_frame(SAVED_TOP, SAVED_LEFT + 1, SAVED_BOTTOM, SAVED_RIGHT - 1);

    char header[HEADER_WIDTH + 1];
    std::snprintf(header, sizeof header, HEADER_FORMAT, dialog.device_text, fault.is_write ? HELP_WRITE_WORD : HELP_READ_WORD);
    int length = static_cast<int>(std::strlen(header));
    con_goto(HEADER_ROW, TEXT_COL);
    put_stars((HEADER_WIDTH - 2 - length) / 2);
    con_putc(' ');
    con_puts(header);
    con_putc(' ');
    put_stars((HEADER_WIDTH - 1 - length) / 2);

    con_goto(TEXT_ROW, TEXT_COL);
    if (dialog.device_is_printer) {
        puts_block(PRINTER_HELP_TEXT);
    } else {
        const error_help_row& row = ERROR_HELP_ROWS[dialog_text_row(fault.error_code)];
        puts_block(row.help_text);
        // Starts where the explanation ended, at the text's column on the row below it.
        puts_block(ERROR_ADVICE_TEXTS[row.advice]);
    }

    con_goto(PROMPT_ROW, TEXT_COL);
    con_puts(RETURN_PROMPT);
    con_goto_cursor(PROMPT_ROW, TEXT_COL + static_cast<int>(text_length(RETURN_PROMPT)));
    say_screen(SAVED_TOP, SAVED_LEFT, SAVED_BOTTOM, SAVED_RIGHT, speech_priority::alert);
    kbd_wait();
    speech_cancel();
    restore_screen_area();
}
