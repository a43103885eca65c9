#pragma once

#include <QString>

#include <memory>
#include <vector>

class QObject;
class QAbstractItemModelTester;

// Qt's model checker on list models for the interface's tests: each watched model is checked
// for as long as the watch lives, and its findings ("FAIL! ..." lines of the checker's
// category) are collected from every thread; every message still reaches the handler
// installed before.
//
//   ModelWatch watch;
//   watch.watch(model);
//   ... // use the model
//   QCOMPARE(watch.findings(), QString());
class ModelWatch {
public:
    ModelWatch();
    ~ModelWatch();
    ModelWatch(const ModelWatch&) = delete;
    ModelWatch& operator=(const ModelWatch&) = delete;

    // False when the object is no item model.
    bool watch(QObject* model);
    // One line per finding; empty while every watched model behaves.
    QString findings() const;

private:
    class Log;
    std::unique_ptr<Log> m_log;
    std::vector<std::unique_ptr<QAbstractItemModelTester>> m_testers;
};
