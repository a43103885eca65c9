#pragma once

// Reads a CSV file row by row, in chunks, so a file of any size is never held whole.
// Format: ";" or "," between fields (whichever the header line uses more; ";" on a tie),
// '"' quotes fields (a doubled '"' inside is one quote character), fields are not trimmed,
// the first row is the header, and data rows whose field count differs from the header's are
// skipped. Empty lines are ignored.
//
//   InputCSV csv;
//   if (csv.open(path))
//       while (csv.nextRow())
//           double value = csv.getDouble(1).value_or(0.0);

#include <memory>
#include <optional>
#include <string>
#include <vector>

class InputCSV {
public:
    InputCSV();
    ~InputCSV();
    InputCSV(const InputCSV&) = delete;
    InputCSV& operator=(const InputCSV&) = delete;

    // False when the file cannot be opened for reading. An empty file opens with no columns
    // and no rows.
    bool open(const std::string& path);
    // Makes the next data row current; false at the end of the file.
    bool nextRow();
    // Fields of the current row; 0 before the first row.
    int columnCount() const;
    // The field's text without its quotes; no value for an index outside the row.
    std::optional<std::string> getString(int index) const;
    // The field's value when it is a decimal number ("." as decimal point, optional sign and
    // exponent, nothing else around it); no value when empty, not a number or out of range.
    std::optional<double> getDouble(int index) const;

    const std::vector<std::string>& columnNames() const { return m_columnNames; }
    // The field separator found in the header line (after open).
    char delimiter() const;

    // The number rule of getDouble, for a single text.
    static std::optional<double> parseNumber(const std::string& text);

private:
    struct Private;
    std::shared_ptr<Private> d;
    std::vector<std::string> m_columnNames;
};
