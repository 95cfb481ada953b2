// A clock window built without a display: a stub system with a chosen command line, time of day
// and counter, a backend that records message boxes, and a private settings folder.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "Forms.h"
#include "StubPlatform.h"
#include "TestEnvironment.h"
#include "Unit1.h"

class ClockFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    system.arguments = {"/s"};
    SetSystem(&system);
    SetBackend(&backend);
    application = std::make_unique<TApplication>();
  }
  void TearDown() override {
    application.reset();
    Form1 = nullptr;
    SetBackend(nullptr);
    SetSystem(nullptr);
  }
  TForm1& CreateClock() {
    application->CreateForm(Form1);
    return *Form1;
  }
  void DestroyClock() {
    Form1->BeforeDestruction();
    delete Form1;
    Form1 = nullptr;
    application->MainForm = nullptr;
  }
  // One cadencer step at scene time t.
  void StepAt(double t) {
    system.counter = t;
    Form1->GLCadencer1.Progress();
  }

  TPrivateHome home;
  TStubSystem system;
  TRecordingBackend backend;
  std::unique_ptr<TApplication> application;
};
