#pragma once

#include <QValidator>

// Bounds the UTF-8 byte length of an input: shorter than min is Intermediate, longer than
// max is Invalid (the keystroke is refused), anything between is Acceptable.
class Utf8LengthValidator : public QValidator {
    Q_OBJECT
    Q_PROPERTY(int min READ min WRITE setMin NOTIFY lengthChanged)
    Q_PROPERTY(int max READ max WRITE setMax NOTIFY lengthChanged)

public:
    explicit Utf8LengthValidator(QObject* parent = nullptr);

    int min() const { return m_min; }
    void setMin(int min);
    int max() const { return m_max; }
    void setMax(int max);

    State validate(QString& input, int& position) const override;

signals:
    void lengthChanged();

private:
    int m_min = 0;
    int m_max = 100;
};
