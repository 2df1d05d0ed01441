// Inside the Linux layer: the bookkeeping that every call of the Direct3D 8 model's
// objects shares, so that each method reads as its own rule. A call enters through
// EnterCall, which counts it, refuses a call on a released object or with d3d8.dll
// unloaded, and hands out the result a test chose; the call's rule may refuse it further;
// it returns traced as "Name(arguments) -> answer", the text made only while the layer
// records, and LeaveCall runs its hook.
#pragma once

#include "linuxlayer/control/d3d8_control.h"
#include "linuxlayer/control/model_errors.h"
#include "linuxlayer/control/trace.h"
#include "linuxlayer/d3d8/value_names.h"

#include <string>

namespace layer {

class ModelObject;

// Counts the call and gives its result: D3DERR_INVALIDCALL after a model error for a call
// on a released object or with d3d8.dll unloaded, else the result a test chose, else D3D_OK.
HRESULT EnterCall(D3dCall call, const ModelObject* object);
// Runs the call's hook and returns the result.
HRESULT LeaveCall(D3dCall call, HRESULT hr);

// One call, from its entry to its return.
class ModelCall {
public:
    ModelCall(D3dCall call, const ModelObject* object)
        : m_call(call), m_result(EnterCall(call, object)) {}

    // Nothing has refused the call yet, so its rule goes on.
    bool Going() const { return SUCCEEDED(m_result); }
    HRESULT Result() const { return m_result; }
    // Where the rule refuses a call still going, it answers hr.
    void RefuseWhen(bool refused, HRESULT hr) {
        if (Going() && refused) {
            m_result = hr;
        }
    }
    // A rule that answers for itself, D3D_OK or a refusal: a call still going takes its
    // refusal, and keeps a success that a test chose.
    void Follow(HRESULT answer) { RefuseWhen(FAILED(answer), answer); }
    // The answer whatever came before, such as a refusal of the arguments themselves.
    void Answer(HRESULT hr) { m_result = hr; }
    // Where the call still going is one the contract does not ask of the runtime, such as
    // one with a null pointer that the runtime may read or write through, it is a model
    // error "Name with what, which is not modelled", answered as an invalid call.
    void RefuseUnmodelled(bool unmodelled, const std::string& what) {
        if (Going() && unmodelled) {
            ReportModelError(std::string(CallName(m_call)) + " with " + what +
                             ", which is not modelled");
            m_result = D3DERR_INVALIDCALL;
        }
    }

    // Traces "Name(arguments()) -> answer()" and returns value through the call's hook.
    template <typename Value, typename Arguments, typename AnswerText>
    Value Give(Value value, const Arguments& arguments, const AnswerText& answer) const {
        if (Recording()) {
            Log(std::string(CallName(m_call)) + "(" + arguments() + ") -> " + answer());
        }
        LeaveCall(m_call, m_result);
        return value;
    }
    // Returns the result, traced with after() behind it.
    template <typename Arguments, typename After>
    HRESULT Return(const Arguments& arguments, const After& after) const {
        return Give(m_result, arguments, [&] { return layer::Result(m_result) + after(); });
    }
    template <typename Arguments> HRESULT Return(const Arguments& arguments) const {
        return Return(arguments, [] { return std::string(); });
    }
    HRESULT Return() const {
        return Return([] { return std::string(); });
    }

private:
    D3dCall m_call;
    HRESULT m_result;
};

} // namespace layer
